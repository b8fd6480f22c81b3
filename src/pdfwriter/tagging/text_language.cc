#include "pdfwriter/tagging/text_language.h"

#include <utf8proc.h>

#include <array>
#include <initializer_list>
#include <cctype>
#include <cstddef>
#include <string_view>

#include "base/ascii.h"
#include "pdfwriter/tagging/unicode_scripts.h"

namespace pdf::tagging {
namespace {

// Scripts whose letters alone tell the language, as BCP 47 tags. "Jpan" and "Kore" stand for Han
// written with kana and with Hangul.
struct ScriptLanguage {
  std::string_view script;
  std::string_view language;
};
constexpr ScriptLanguage kLanguageOfScript[] = {
    {"Hebr", "he"}, {"Grek", "el"}, {"Thai", "th"}, {"Kore", "ko"}, {"Hang", "ko"},
    {"Armn", "hy"}, {"Geor", "ka"}, {"Jpan", "ja"}, {"Hira", "ja"}, {"Kana", "ja"}};

// The script that languages written in another than Latin are written in, where the tag names none
// (the likely subtags of the Unicode CLDR): a Cyrillic value in a Russian report is in the report's
// language. A language not listed is taken as written in Latin.
struct LanguageScript {
  std::string_view language;
  std::string_view script;
};
constexpr LanguageScript kScriptOfLanguage[] = {
    {"am", "Ethi"}, {"ar", "Arab"}, {"as", "Beng"}, {"ba", "Cyrl"}, {"be", "Cyrl"},
    {"bg", "Cyrl"}, {"bn", "Beng"}, {"bo", "Tibt"}, {"ce", "Cyrl"}, {"chr", "Cher"},
    {"ckb", "Arab"}, {"cv", "Cyrl"}, {"dv", "Thaa"}, {"dz", "Tibt"}, {"el", "Grek"},
    {"fa", "Arab"}, {"gu", "Gujr"}, {"he", "Hebr"}, {"hi", "Deva"}, {"hy", "Armn"},
    {"iu", "Cans"}, {"ja", "Jpan"}, {"ka", "Geor"}, {"kk", "Cyrl"}, {"km", "Khmr"},
    {"kn", "Knda"}, {"ko", "Kore"}, {"ks", "Arab"}, {"ky", "Cyrl"}, {"lo", "Laoo"},
    {"mk", "Cyrl"}, {"ml", "Mlym"}, {"mn", "Cyrl"}, {"mr", "Deva"}, {"my", "Mymr"},
    {"ne", "Deva"}, {"or", "Orya"}, {"os", "Cyrl"}, {"pa", "Guru"}, {"ps", "Arab"},
    {"ru", "Cyrl"}, {"sa", "Deva"}, {"sd", "Arab"}, {"si", "Sinh"}, {"sr", "Cyrl"},
    {"syr", "Syrc"}, {"ta", "Taml"}, {"te", "Telu"}, {"tg", "Cyrl"}, {"th", "Thai"},
    {"ti", "Ethi"}, {"tt", "Cyrl"}, {"ug", "Arab"}, {"uk", "Cyrl"}, {"ur", "Arab"},
    {"yi", "Hebr"}, {"yue", "Hant"}, {"zh", "Hans"}};

std::string_view PrimarySubtag(std::string_view tag) { return tag.substr(0, tag.find('-')); }

// The script the document's language is written in: the tag's own script subtag ("sr-Latn"), else
// the language's likely one, else Latin.
std::string_view DocumentScript(std::string_view tag) {
  const size_t dash = tag.find('-');
  if (dash != std::string_view::npos) {
    std::string_view second = tag.substr(dash + 1);
    second = second.substr(0, second.find('-'));
    if (second.size() == 4 && std::isalpha(static_cast<unsigned char>(second[0]))) {
      for (const LanguageScript& known : kScriptOfLanguage) {
        if (base::EqualsIgnoringAsciiCase(known.script, second)) return known.script;
      }
      if (base::EqualsIgnoringAsciiCase(second, "Latn")) return "Latn";
    }
  }
  const std::string_view primary = PrimarySubtag(tag);
  for (const LanguageScript& known : kScriptOfLanguage) {
    if (base::EqualsIgnoringAsciiCase(known.language, primary)) return known.script;
  }
  return "Latn";
}

// True when a document written in `document_script` writes `script` too.
bool Writes(std::string_view document_script, std::string_view script) {
  if (document_script == script) return true;
  if (document_script == "Jpan") {
    return script == "Hani" || script == "Hira" || script == "Kana";
  }
  if (document_script == "Kore") return script == "Hani" || script == "Hang";
  if (document_script == "Hans" || document_script == "Hant") return script == "Hani";
  return false;
}

// How many letters of each script a text holds, in the order the scripts first appear.
class ScriptTally {
 public:
  void Add(std::string_view script) {
    for (size_t i = 0; i < used_; ++i) {
      if (entries_[i].script == script) {
        ++entries_[i].letters;
        return;
      }
    }
    if (used_ < entries_.size()) entries_[used_++] = {script, 1};
  }
  size_t LettersOf(std::string_view script) const {
    for (size_t i = 0; i < used_; ++i) {
      if (entries_[i].script == script) return entries_[i].letters;
    }
    return 0;
  }
  // Han written beside kana is Japanese, beside Hangul Korean: their letters count as one script.
  void JoinHan() {
    if (LettersOf("Hira") + LettersOf("Kana") > 0) {
      Join({"Hani", "Hira", "Kana"}, "Jpan");
    } else if (LettersOf("Hang") > 0) {
      Join({"Hani", "Hang"}, "Kore");
    }
  }
  // The script of most letters (the first met of equals), or empty for a text without letters.
  std::string_view Most() const {
    std::string_view most;
    size_t letters = 0;
    for (size_t i = 0; i < used_; ++i) {
      if (entries_[i].letters > letters) {
        letters = entries_[i].letters;
        most = entries_[i].script;
      }
    }
    return most;
  }

 private:
  struct Entry {
    std::string_view script;
    size_t letters = 0;
  };
  void Join(std::initializer_list<std::string_view> parts, std::string_view whole) {
    for (size_t i = 0; i < used_; ++i) {
      for (std::string_view part : parts) {
        if (entries_[i].script == part) entries_[i].script = whole;
      }
    }
    // Merged entries keep their places; Most() adds nothing up, so sum them into the first.
    for (size_t i = 0; i < used_; ++i) {
      if (entries_[i].script != whole) continue;
      for (size_t j = i + 1; j < used_; ++j) {
        if (entries_[j].script == whole) {
          entries_[i].letters += entries_[j].letters;
          entries_[j].letters = 0;
        }
      }
      break;
    }
  }

  std::array<Entry, 8> entries_;
  size_t used_ = 0;
};

}  // namespace

std::string_view LanguageOfReportWords(std::string_view document_language) {
  return base::EqualsIgnoringAsciiCase(PrimarySubtag(document_language), "en") ? std::string_view()
                                                                   : std::string_view("en");
}

std::string LanguageOfValue(std::string_view text, std::string_view document_language) {
  // Most values are ASCII: Latin letters, digits and punctuation, in the document's language.
  size_t first_beyond_ascii = 0;
  while (first_beyond_ascii < text.size() &&
         static_cast<unsigned char>(text[first_beyond_ascii]) < 0x80) {
    ++first_beyond_ascii;
  }
  if (first_beyond_ascii == text.size()) return {};

  ScriptTally tally;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (size_t at = 0; at < text.size();) {
    utf8proc_int32_t code_point = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(
        bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &code_point);
    if (length <= 0) {  // Not UTF-8: the byte names no letter.
      ++at;
      continue;
    }
    at += static_cast<size_t>(length);
    const std::string_view script = ScriptOf(static_cast<char32_t>(code_point));
    if (!script.empty()) tally.Add(script);
  }
  tally.JoinHan();
  const std::string_view script = tally.Most();
  if (script.empty() || script == "Latn" || Writes(DocumentScript(document_language), script)) {
    return {};
  }
  for (const ScriptLanguage& known : kLanguageOfScript) {
    if (known.script == script) {
      if (base::EqualsIgnoringAsciiCase(PrimarySubtag(document_language), known.language)) return {};
      return std::string(known.language);
    }
  }
  return "und-" + std::string(script);
}

}  // namespace pdf::tagging
