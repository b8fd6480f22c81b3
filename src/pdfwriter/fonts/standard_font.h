// One of the fourteen standard base fonts as a document's font: not embedded, bytes shown as
// WinAnsi (Windows-1252) codes, or in the font's built-in encoding for Symbol and ZapfDingbats.
#pragma once

#include "pdfwriter/fonts/font.h"
#include "pdfwriter/fonts/standard_font_metrics.h"

namespace pdf {

// Every byte is one character with the width the metrics give it. The resource name is the font's
// PostScript name. Uses no glyph state, so showing text records nothing.
class StandardFont final : public Font {
 public:
  explicit StandardFont(const BaseFont& metrics) : metrics_(metrics) {}

  const BaseFont& Metrics() const { return metrics_; }

  std::string_view ResourceName() const override { return metrics_.name; }
  GlyphAdvance Advance(std::string_view text, size_t at) const override;
  long long Units(std::string_view text) const override;
  void AppendShowOperand(std::string_view text, std::string& out) override;
  bool ShowsLiteralBytes() const override { return true; }
  void WriteObjects(ObjectWriter& writer, int font_object) const override;

 private:
  const BaseFont& metrics_;
};

}  // namespace pdf
