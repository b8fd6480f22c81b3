// The machine's installed faces as fontconfig knows them.
#include <fontconfig/fontconfig.h>

#include "fonts/face_sources.h"

namespace fonts {
namespace {

// The language a character's script is mostly written in, where the faces differ by language
// (the same ideograph is drawn differently in Chinese, Japanese and Korean faces): asked of
// fontconfig so that the choice does not follow the machine's locale.
const char* LanguageFor(char32_t code) {
  // Kana decide for Japanese and Hangul for Korean; ideographs and shared punctuation, which do
  // not tell the language, fall to Chinese below. U+3042 gives "ja", U+4E00 gives "zh-cn", and a
  // Cyrillic letter gives nullptr.
  if ((code >= 0x3040 && code <= 0x30FF) || (code >= 0x31F0 && code <= 0x31FF)) return "ja";
  if ((code >= 0x1100 && code <= 0x11FF) || (code >= 0x3130 && code <= 0x318F) ||
      (code >= 0xAC00 && code <= 0xD7AF)) {
    return "ko";
  }
  if ((code >= 0x2E80 && code <= 0x2FDF) || (code >= 0x3000 && code <= 0x303F) ||
      (code >= 0x3400 && code <= 0x4DBF) || (code >= 0x4E00 && code <= 0x9FFF) ||
      (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) ||
      (code >= 0x20000 && code <= 0x3FFFF)) {
    return "zh-cn";
  }
  return nullptr;
}

// Answers each question with a fresh fontconfig pattern matched against one loaded configuration,
// which this object owns and destroys.
class FontconfigFaces final : public InstalledFaces {
 public:
  explicit FontconfigFaces(FcConfig* config) : config_(config) {}
  ~FontconfigFaces() override { FcConfigDestroy(config_); }

  std::optional<FaceLocation> Find(char32_t code, bool bold, bool serif) override {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* characters = FcCharSetCreate();
    // Either creation can fail alone, so whichever object exists is released.
    if (pattern == nullptr || characters == nullptr) {
      if (characters != nullptr) FcCharSetDestroy(characters);
      if (pattern != nullptr) FcPatternDestroy(pattern);
      return std::nullopt;
    }
    FcCharSetAddChar(characters, code);
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    // The pattern keeps its own reference to the set, so this one can go now.
    FcCharSetDestroy(characters);
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(serif ? "serif" : "sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (const char* language = LanguageFor(code)) {
      FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    } else {
      // Without a language in the pattern, FcDefaultSubstitute would add the locale's; "und"
      // stands for undetermined.
      FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("und"));
    }
    // Both substitutions must run before FcFontMatch: the configuration's rules first, then
    // defaults for what is still unset.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return std::nullopt;
    std::optional<FaceLocation> found;
    FcChar8* file = nullptr;
    int index = 0;
    FcCharSet* covered = nullptr;
    // FcFontMatch returns the nearest face even when it lacks the character, so coverage is
    // checked here. The file name and the set belong to the match, and the path is copied before
    // the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch &&
        FcCharSetHasChar(covered, code)) {
      // A match without an index counts as face 0. An index of 0x00020001 is masked to face 1.
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      // Variable-font instances carry their instance number above the face index.
      found = FaceLocation{reinterpret_cast<const char*>(file),
                           static_cast<unsigned>(index) & 0xFFFF};
    }
    FcPatternDestroy(match);
    return found;
  }

 private:
  FcConfig* config_;
};

}  // namespace

std::unique_ptr<InstalledFaces> MakeInstalledFaces() {
  // This loads a configuration of its own rather than the shared current one, so the caller has to
  // destroy it.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return nullptr;
  return std::make_unique<FontconfigFaces>(config);
}

}  // namespace fonts
