// Which language a structure element's text is spoken in, declared so that a screen reader switches
// voice: the report's own words (labels, headings, fixed texts) are English, and a value is in the
// document's language unless its letters are of a script that language is not written in.
#pragma once

#include <string>
#include <string_view>

namespace pdf::tagging {

// "en" for the report's own words in a document whose language (a BCP 47 tag) is not English;
// empty where they are in the document's language already.
std::string_view LanguageOfReportWords(std::string_view document_language);

// The BCP 47 tag of a value's text (UTF-8) in a document in `document_language`, or empty when the
// document's language serves: the text has no letters, or most of its letters are Latin, or of a
// script the document's language is written in. Otherwise the language that the script of most of
// its letters alone shows (Hebrew he, Greek el, Thai th, Hangul ko, Armenian hy, Georgian ka, kana
// ja), else that script as "und-" and its ISO 15924 code ("und-Cyrl", "und-Arab", "und-Hani").
std::string LanguageOfValue(std::string_view text, std::string_view document_language);

}  // namespace pdf::tagging
