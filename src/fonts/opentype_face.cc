/*
 * Opens TrueType and OpenType faces through HarfBuzz, shapes text with them and cuts them down to
 * the glyphs in use. A file is mapped, or bytes are wrapped, into a blob; FromBlob checks it,
 * builds the face and the scaled font, and reads names and metrics once. Shaping and widths then
 * use the scaled font, while subsetting works from the unscaled face and leaves it unchanged.
 * Glyph ids from shaping stay valid in the subset, because its numbering is retained.
 */
#include "fonts/opentype_face.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/text_encoding.h"

namespace fonts {

// The HarfBuzz objects of one face: the mapped file, the face and a font scaled to 1000 units per
// em, so that every advance and position it gives is in thousandths of the font size.
struct OpenTypeFace::Handles {
  hb_blob_t* blob = nullptr;
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;
  hb_buffer_t* buffer = nullptr;  // Reused by every shaping call.
  // HarfBuzz's destroy functions accept null, so a face that failed halfway through FromBlob is
  // released by the same code. Font, face and blob hold references to one another and are let go
  // from the last made to the first.
  ~Handles() {
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
};

namespace {

constexpr unsigned kUnitsPerEm = 1000;

// On Windows a narrow string would be taken in the ANSI code page, so the bytes are passed as
// UTF-8; elsewhere they are used as they stand.
std::filesystem::path PathOf(const std::string& utf8_or_bytes) {
#if defined(_WIN32)
  return std::filesystem::path(std::u8string(utf8_or_bytes.begin(), utf8_or_bytes.end()));
#else
  return std::filesystem::path(utf8_or_bytes);
#endif
}

// Maps the font file at `path`, after checking that it is a regular file within `max_bytes`.
base::Result<hb_blob_t*> MapFontFile(const std::string& path, uint64_t max_bytes) {
  std::error_code error;
  const std::filesystem::path file = PathOf(path);
  if (!std::filesystem::is_regular_file(file, error)) {
    return base::Status::Error("font " + path + ": no such file");
  }
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return base::Status::Error("font " + path + ": " + error.message());
  // The limit is checked before mapping. The message gives it in whole mebibytes: 67108864 >> 20
  // is 64.
  if (size > max_bytes) {
    return base::Status::Error("font " + path + ": larger than " +
                               std::to_string(max_bytes >> 20) + " MB, not read");
  }
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (blob == nullptr) return base::Status::Error("font " + path + ": cannot be read");
  return blob;
}

// Reads one entry of the name table as UTF-8, empty when the face has none. An invalid language
// makes HarfBuzz look for the English name. The first call only measures the text, the second
// copies it.
std::string NameOf(hb_face_t* face, hb_ot_name_id_t id) {
  unsigned length = hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, nullptr, nullptr);
  if (length == 0) return {};
  // The measured length leaves out the terminator that HarfBuzz also writes, so one more byte is
  // given and the final resize drops it.
  std::string name(length + 1, '\0');
  length = static_cast<unsigned>(name.size());
  hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, &length, name.data());
  name.resize(length);
  return name;
}

// The view points into the blob put in `holder`, so it may be used only until the caller destroys
// that blob. Each call overwrites `holder`, which must therefore be destroyed before it is used
// again. A missing table gives an empty view, and its holder is destroyed in the same way.
std::string_view TableOf(hb_face_t* face, hb_tag_t tag, hb_blob_t*& holder) {
  holder = hb_face_reference_table(face, tag);
  unsigned length = 0;
  const char* data = hb_blob_get_data(holder, &length);
  return std::string_view(data == nullptr ? "" : data, data == nullptr ? 0 : length);
}

// The first table that face `index` of `file` lists but the file does not hold whole ("glyf"), or
// "table directory" when the list itself is cut; nothing when all is there. HarfBuzz reads a table
// cut by the end of the file as shorter or empty, so a file cut short in copying or downloading
// would otherwise draw blank or broken glyphs without a word. Only the sfnt layouts (a face or a
// collection) are checked; HarfBuzz refuses what it cannot read by itself.
std::optional<std::string> TablePastTheEnd(std::string_view file, unsigned index) {
  constexpr uint32_t kCollection = 0x74746366;  // 'ttcf'
  uint64_t directory = 0;
  if (ReadU32(file, 0) == kCollection) {
    // A collection header has 12 bytes before its list of 4-byte directory offsets: face 2 has its
    // offset at byte 20, so the file needs at least 24 bytes.
    const uint64_t entry = 12 + 4ull * index;
    if (file.size() < entry + 4) return "table directory";
    directory = ReadU32(file, entry);
  }
  const uint32_t version = ReadU32(file, directory);
  if (version != 0x00010000 && version != 0x4F54544F /* 'OTTO' */ &&
      version != 0x74727565 /* 'true' */ && version != 0x74797031 /* 'typ1' */) {
    return std::nullopt;
  }
  const uint64_t table_count = ReadU16(file, directory + 4);
  // Checked before the loop, so that the records and tag letters it reads lie inside the file. Ten
  // tables need 12 + 160 = 172 bytes from the start of the directory.
  if (file.size() < directory + 12 + 16 * table_count) return "table directory";
  for (uint64_t table = 0; table < table_count; ++table) {
    const uint64_t record = directory + 12 + 16 * table;
    // Offset and length are added in 64 bits, since two large 32-bit values could wrap to a small
    // end and pass. Offset 1000 with length 500 ends at 1500, so a file of 1400 bytes is reported.
    const uint64_t end = uint64_t{ReadU32(file, record + 8)} + ReadU32(file, record + 12);
    if (end > file.size()) {
      std::string tag = "table '";
      for (int i = 0; i < 4; ++i) {
        const char c = file[record + i];
        // A damaged tag may hold control bytes; they become '?' to keep the message readable.
        tag.push_back(c >= 0x20 && c < 0x7F ? c : '?');
      }
      return tag + "'";
    }
  }
  return std::nullopt;
}

// Unicode's Default_Ignorable_Code_Point: characters a face shows nothing for.
bool IsDefaultIgnorable(char32_t code) {
  return code == 0xAD || code == 0x34F || code == 0x61C || code == 0x115F || code == 0x1160 ||
         code == 0x17B4 || code == 0x17B5 || (code >= 0x180B && code <= 0x180F) ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x206F) || code == 0x3164 ||
         (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF || code == 0xFFA0 ||
         (code >= 0xFFF0 && code <= 0xFFF8) || (code >= 0x1BCA0 && code <= 0x1BCA3) ||
         (code >= 0x1D173 && code <= 0x1D17A) || (code >= 0xE0000 && code <= 0xE0FFF);
}

}  // namespace

OpenTypeFace::OpenTypeFace() : hb_(std::make_unique<Handles>()) {}
OpenTypeFace::~OpenTypeFace() = default;

// Maps the file only long enough to count its faces. A file HarfBuzz does not recognise gives a
// count of 0, not an error, so callers must test for it.
base::Result<unsigned> OpenTypeFace::FaceCount(const std::string& path, uint64_t max_bytes) {
  base::Result<hb_blob_t*> blob = MapFontFile(path, max_bytes);
  if (!blob.ok()) return blob.status();
  const unsigned count = hb_face_count(blob.value());
  hb_blob_destroy(blob.value());
  return count;
}

base::Result<std::unique_ptr<OpenTypeFace>> OpenTypeFace::Open(const std::string& path,
                                                                unsigned index,
                                                                uint64_t max_bytes) {
  base::Result<hb_blob_t*> blob = MapFontFile(path, max_bytes);
  if (!blob.ok()) return blob.status();
  return FromBlob(blob.value(), index, "font " + path);
}

base::Result<std::unique_ptr<OpenTypeFace>> OpenTypeFace::FromBytes(std::string_view data,
                                                                     unsigned index) {
  // HarfBuzz keeps blob lengths in 32 bits, so a longer input is refused before the cast.
  if (data.size() > UINT32_MAX) return base::Status::Error("font: too large");
  // Read-only mode makes no copy: the caller's bytes must outlive the face and must not change
  // while it exists.
  hb_blob_t* blob = hb_blob_create_or_fail(data.data(), static_cast<unsigned>(data.size()),
                                           HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  if (blob == nullptr) return base::Status::Error("font: cannot be read");
  return FromBlob(blob, index, "font");
}

// Takes over the blob: it is stored in the new face at once, so every error return below releases
// it with the face. `what` opens each message, naming the file where there is one.
base::Result<std::unique_ptr<OpenTypeFace>> OpenTypeFace::FromBlob(void* blob_pointer,
                                                                    unsigned index,
                                                                    const std::string& what) {
  auto* blob = static_cast<hb_blob_t*>(blob_pointer);
  std::unique_ptr<OpenTypeFace> face(new OpenTypeFace());
  face->hb_->blob = blob;
  unsigned file_length = 0;
  const char* file_data = hb_blob_get_data(blob, &file_length);
  const std::optional<std::string> cut =
      TablePastTheEnd(std::string_view(file_data == nullptr ? "" : file_data, file_length), index);
  const unsigned count = hb_face_count(blob);
  // Tested before the damage found above, because an index past the end of a collection's list can
  // also look like a cut directory. A count of 0 is left for the later message.
  if (index >= count && count > 0) {
    return base::Status::Error(what + ": has " + std::to_string(count) + " faces, no face " +
                               std::to_string(index));
  }
  if (cut) {
    return base::Status::Error(what + ": damaged (its " + *cut +
                               " runs past the end of the file; the file may be cut short)");
  }
  if (count == 0) return base::Status::Error(what + ": not a TrueType or OpenType font file");
  face->hb_->face = hb_face_create(blob, index);
  face->glyph_count_ = static_cast<int>(hb_face_get_glyph_count(face->hb_->face));
  // ReadNamesAndMetrics divides by the units per em, so zero must not get past this point.
  if (face->glyph_count_ == 0 || hb_face_get_upem(face->hb_->face) == 0) {
    return base::Status::Error(what + ": damaged (no glyphs)");
  }
  hb_blob_t* holder = nullptr;
  const bool glyf = !TableOf(face->hb_->face, HB_TAG('g', 'l', 'y', 'f'), holder).empty();
  hb_blob_destroy(holder);
  const bool cff = !TableOf(face->hb_->face, HB_TAG('C', 'F', 'F', ' '), holder).empty();
  hb_blob_destroy(holder);
  if (!glyf && !cff) {
    return base::Status::Error(what + ": has no TrueType or CFF outlines (a bitmap or variable "
                                      "CFF2 face cannot be embedded)");
  }
  // TrueType outlines win when a face has both kinds. Subset uses this flag to choose the form of
  // its output.
  face->cff_ = !glyf;
  face->hb_->font = hb_font_create(face->hb_->face);
  hb_font_set_scale(face->hb_->font, kUnitsPerEm, kUnitsPerEm);
  face->hb_->buffer = hb_buffer_create();
  // Comes last because it reads through both the face and the scaled font.
  face->ReadNamesAndMetrics();
  return face;
}

// Gives 0, the missing glyph, both when the face does not map the character and when the glyph id
// is above 0xFFFF.
GlyphId OpenTypeFace::GlyphFor(char32_t code) const {
  hb_codepoint_t glyph = 0;
  if (!hb_font_get_nominal_glyph(hb_->font, code, &glyph) || glyph > 0xFFFF) return 0;
  return static_cast<GlyphId>(glyph);
}

int OpenTypeFace::Advance(GlyphId glyph) const {
  return static_cast<int>(hb_font_get_glyph_h_advance(hb_->font, glyph));
}

// Gives the glyphs in HarfBuzz's order, which for right-to-left text is from left to right as
// drawn. Clusters are byte offsets into `utf8`. The buffer is shared by all calls on this face, so
// calls must not overlap, const though they are; the results are copied out before it is used
// again.
std::vector<ShapedGlyph> OpenTypeFace::Shape(std::string_view utf8, bool right_to_left) const {
  hb_buffer_t* buffer = hb_->buffer;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0,
                     static_cast<int>(utf8.size()));
  hb_buffer_set_direction(buffer, right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  // Guessing fills in only what is unset: the direction given above stays, and the script comes
  // from the text.
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_flags(buffer, KeepsIgnorables(utf8) ? HB_BUFFER_FLAG_PRESERVE_DEFAULT_IGNORABLES
                                                    : HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
  hb_shape(hb_->font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
  std::vector<ShapedGlyph> glyphs(count);
  for (unsigned i = 0; i < count; ++i) {
    // After shaping, `codepoint` holds a glyph id and no longer a character.
    glyphs[i].glyph = infos[i].codepoint > 0xFFFF ? 0 : static_cast<GlyphId>(infos[i].codepoint);
    glyphs[i].cluster = infos[i].cluster;
    glyphs[i].advance = positions[i].x_advance;
    glyphs[i].x_offset = positions[i].x_offset;
    glyphs[i].y_offset = positions[i].y_offset;
  }
  return glyphs;
}

// Characters that show nothing (a zero-width non-joiner between Persian letters, a joiner in an
// Indic word) still decide how their neighbours are shaped. Left to itself HarfBuzz then shows them
// as the space glyph at no width, and that glyph would copy as their neighbours' letters. A face
// that maps all of them (Noto's faces map U+200C and U+200D to empty glyphs) keeps them as those
// glyphs, which copy as what was typed; otherwise they are left out of the glyphs.
bool OpenTypeFace::KeepsIgnorables(std::string_view utf8) const {
  for (size_t at = 0; at < utf8.size(); ++at) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    // Every character that shows nothing is beyond U+00AC: its first byte is 0xC2 or more.
    if (byte < 0xC2) continue;
    size_t next = at;
    const char32_t code = base::NextCodePoint(utf8, next);
    if (IsDefaultIgnorable(code)) {
      const GlyphId glyph = GlyphFor(code);
      // One such character without a glyph, or with a glyph that has width, decides for the whole
      // text.
      if (glyph == 0 || Advance(glyph) != 0) return false;
    }
    // The loop adds one itself, so this stops on the character's last byte: U+200C at bytes 4 to 6
    // sets 6, and the next round starts at 7.
    at = next - 1;
  }
  return true;
}

// Shapes the text afresh on each call, so a caller that also needs the glyphs does better to add
// up their advances itself.
long long OpenTypeFace::ShapedWidth(std::string_view utf8, bool right_to_left) const {
  long long width = 0;
  for (const ShapedGlyph& glyph : Shape(utf8, right_to_left)) width += glyph.advance;
  return width;
}

// Builds a font program with the given glyphs and those they are composed of. `kept` in the result
// lists them in ascending order and can be longer than the set asked for.
base::Result<FaceSubset> OpenTypeFace::Subset(const std::set<GlyphId>& glyphs) const {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (input == nullptr) return base::Status::Error("font subset: out of memory");
  hb_set_t* glyph_set = hb_subset_input_glyph_set(input);
  // Glyph 0 is what missing characters are drawn with, so it is kept even when not asked for.
  hb_set_add(glyph_set, 0);
  for (GlyphId glyph : glyphs) hb_set_add(glyph_set, glyph);
  hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  // Text is shaped with the full face, so the subset can go without the layout tables.
  for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "mort",
                          "kerx", "DSIG", "VORG", "vhea", "vmtx"}) {
    hb_set_add(dropped, hb_tag_from_string(tag, -1));
  }
  // Retained ids leave dropped glyphs as empty slots instead of renumbering: glyph 500 is still
  // 500, as in text already shaped.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(hb_->face, input);
  hb_subset_input_destroy(input);
  if (plan == nullptr) return base::Status::Error("font subset of " + postscript_name_ + " failed");
  hb_face_t* subset = hb_subset_plan_execute_or_fail(plan);
  FaceSubset result;
  result.cff = cff_;
  // The mapping belongs to the plan, so it is read before the plan is destroyed.
  const hb_map_t* kept = hb_subset_plan_old_to_new_glyph_mapping(plan);
  for (int glyph = 0; glyph < glyph_count_; ++glyph) {
    if (hb_map_has(kept, static_cast<hb_codepoint_t>(glyph))) {
      result.kept.push_back(static_cast<GlyphId>(glyph));
    }
  }
  hb_subset_plan_destroy(plan);
  if (subset == nullptr) return base::Status::Error("font subset of " + postscript_name_ + " failed");
  // A CFF face gives its bare 'CFF ' table, a TrueType face the whole subset file.
  hb_blob_t* program = cff_ ? hb_face_reference_table(subset, HB_TAG('C', 'F', 'F', ' '))
                            : hb_face_reference_blob(subset);
  unsigned length = 0;
  const char* data = hb_blob_get_data(program, &length);
  if (data != nullptr) result.program.assign(data, length);
  hb_blob_destroy(program);
  hb_face_destroy(subset);
  if (result.program.empty()) {
    return base::Status::Error("font subset of " + postscript_name_ + " failed");
  }
  return result;
}

void OpenTypeFace::ReadNamesAndMetrics() {
  hb_face_t* face = hb_->face;
  hb_font_t* font = hb_->font;
  for (char c : NameOf(face, HB_OT_NAME_ID_POSTSCRIPT_NAME)) {
    // Other characters are dropped from the PostScript name: "Foo Sans_Bold" becomes
    // "FooSansBold". A name left empty gets a fixed one below.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
      postscript_name_.push_back(c);
    }
  }
  if (postscript_name_.empty()) postscript_name_ = "Embedded";
  // The typographic family comes first because the plain family name can include the style, as in
  // "Foo Light".
  family_name_ = NameOf(face, HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY);
  if (family_name_.empty()) family_name_ = NameOf(face, HB_OT_NAME_ID_FONT_FAMILY);
  if (family_name_.empty()) family_name_ = postscript_name_;

  // Raw table values are in the face's own units and need scaling: at 2048 units per em, 1434
  // becomes 700. Values asked of `font` are scaled already.
  const double scale = static_cast<double>(kUnitsPerEm) / hb_face_get_upem(face);
  auto scaled = [scale](int units) { return static_cast<int>(std::lround(units * scale)); };
  hb_blob_t* holder = nullptr;
  const std::string_view head = TableOf(face, HB_TAG('h', 'e', 'a', 'd'), holder);
  if (head.size() >= 54) {
    // The box is four signed 16-bit values from byte 36: left, bottom, right, top.
    for (int i = 0; i < 4; ++i) metrics_.bbox[i] = scaled(ReadS16(head, 36 + 2 * i));
  }
  hb_blob_destroy(holder);
  hb_position_t position = 0;
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &position)) {
    metrics_.ascent = position;
  }
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &position)) {
    metrics_.descent = position;
  }
  // The ascent stands in when the face gives no cap height, or one that is not positive.
  metrics_.cap_height = metrics_.ascent;
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_CAP_HEIGHT, &position) && position > 0) {
    metrics_.cap_height = position;
  }
  const std::string_view os2 = TableOf(face, HB_TAG('O', 'S', '/', '2'), holder);
  // Byte 4 holds the weight class, so semi-bold (600) already counts as bold.
  if (os2.size() >= 6) metrics_.bold = ReadU16(os2, 4) >= 600;
  hb_blob_destroy(holder);
  const std::string_view post = TableOf(face, HB_TAG('p', 'o', 's', 't'), holder);
  if (post.size() >= 16) {
    // The angle is signed 16.16 fixed point, so the cast must come before the division: 0xFFF40000
    // is -786432, which gives -12 degrees.
    metrics_.italic_angle = static_cast<int32_t>(ReadU32(post, 4)) / 65536.0;
    metrics_.fixed_pitch = ReadU32(post, 12) != 0;
  }
  hb_blob_destroy(holder);
}

}  // namespace fonts
