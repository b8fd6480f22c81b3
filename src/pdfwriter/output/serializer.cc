#include "pdfwriter/output/serializer.h"

#include <cstdio>

#include "pdfwriter/page/content_stream.h"
#include "pdfwriter/output/document_metadata.h"
#include "pdfwriter/compression/flate.h"
#include "pdfwriter/page/number_format.h"
#include "pdfwriter/output/object_writer.h"
#include "pdfwriter/output/srgb_profile.h"
#include "pdfwriter/tagging/structure_tree.h"
#include "version.h"

namespace pdf {
namespace {

constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kResources = 3;
constexpr int kInfo = 4;
constexpr int kFirstFont = kFirstDocumentObject;

const char* ColorSpaceName(ColorSpace space) {
  switch (space) {
    case ColorSpace::kGray: return "/DeviceGray";
    case ColorSpace::kRGB: return "/DeviceRGB";
    case ColorSpace::kCMYK: return "/DeviceCMYK";
  }
  return "/DeviceRGB";
}

// Object numbers: the four fixed objects, then fonts, images (each followed by its soft mask) and
// pages (each followed by its content stream). A tagged document's structure tree has numbered its
// pages and elements as they were drawn; its fonts and images follow them.
struct Numbering {
  int first_font = kFirstFont;
  std::vector<int> image;
  int first_page = 0;
  const tagging::StructureTree* tags = nullptr;
  int first_free = 0;  // For objects that resources add at save time.
  int metadata = 0;       // Archival or tagged only (else 0): the XMP stream.
  int output_intent = 0;  // Archival only.
  int parent_tree = 0;    // Tagged only.
  int signature_field = 0;    // Signed only: the field, one with its widget annotation.
  int signature_value = 0;    // Signed only: the signature dictionary.
  int signature_look = 0;     // Signed only: the widget's (empty) appearance.
  int signature_element = 0;  // Signed and tagged: the field's Form element.

  int Page(size_t index) const {
    return tags != nullptr ? tags->PageObject(index) : first_page + 2 * static_cast<int>(index);
  }
};

Numbering NumberObjects(const SerializerInput& input) {
  Numbering numbers;
  numbers.tags = input.tags;
  if (input.tags != nullptr) numbers.first_font = input.tags->NextFree();
  int next = numbers.first_font + static_cast<int>(input.fonts.size());
  for (const ImageObject& image : input.images) {
    numbers.image.push_back(next);
    next += image.smask.empty() ? 1 : 2;
  }
  numbers.first_page = next;
  numbers.first_free = input.tags != nullptr ? next : next + 2 * static_cast<int>(input.page_count);
  if (input.archival_title || input.tags != nullptr) numbers.metadata = numbers.first_free++;
  if (input.archival_title) numbers.output_intent = numbers.first_free++;
  if (input.tags != nullptr) numbers.parent_tree = numbers.first_free++;
  if (input.signature != nullptr) {
    numbers.signature_field = numbers.first_free++;
    numbers.signature_value = numbers.first_free++;
    numbers.signature_look = numbers.first_free++;
    numbers.signature_element = input.signature_element;
  }
  return numbers;
}

void WriteCatalogue(ObjectWriter& writer, const SerializerInput& input,
                    const Numbering& numbers) {
  std::string& catalogue = writer.Begin(kCatalog);
  catalogue.append("<< /Type /Catalog /Pages ").append(Ref(kPageTree));
  if (numbers.metadata != 0) catalogue.append(" /Metadata ").append(Ref(numbers.metadata));
  if (numbers.output_intent != 0) {
    catalogue.append(" /OutputIntents [").append(Ref(numbers.output_intent)).append("]");
  }
  if (input.tags != nullptr) {
    catalogue.append(" /StructTreeRoot ").append(Ref(input.tags->RootNumber()));
    catalogue.append(" /MarkInfo << /Marked true >> /Lang ");
    catalogue.append(PdfTextString(input.language));
    catalogue.append(" /ViewerPreferences << /DisplayDocTitle true >>");
  }
  if (numbers.signature_field != 0) {
    // SigFlags 3: the document has signatures and is to be changed only by appending.
    catalogue.append(" /AcroForm << /Fields [").append(Ref(numbers.signature_field));
    catalogue.append("] /SigFlags 3 >>");
  }
  catalogue.append(" >>");
  writer.End();

  std::string& out = writer.Begin(kPageTree);
  out.append("<< /Type /Pages /MediaBox [0 0 ");
  AppendNumber(out, input.page_size.width);
  out.push_back(' ');
  AppendNumber(out, input.page_size.height);
  out.append("] /Count ").append(std::to_string(input.page_count)).append(" /Kids [");
  for (size_t i = 0; i < input.page_count; ++i) {
    if (i > 0) out.push_back(' ');
    out.append(Ref(numbers.Page(i)));
  }
  out.append("] >>");
  writer.End();
}

// One dictionary shared by all pages: every font and image the document uses.
void WriteResources(ObjectWriter& writer, const SerializerInput& input,
                    const Numbering& numbers) {
  std::string& out = writer.Begin(kResources);
  out.append("<< /ProcSet [/PDF /Text /ImageB /ImageC]");
  if (!input.fonts.empty()) {
    out.append(" /Font <<");
    for (size_t i = 0; i < input.fonts.size(); ++i) {
      out.append(" /").append(input.fonts[i]->ResourceName()).append(" ");
      out.append(Ref(numbers.first_font + static_cast<int>(i)));
    }
    out.append(" >>");
  }
  if (!input.images.empty()) {
    out.append(" /XObject <<");
    for (size_t i = 0; i < input.images.size(); ++i) {
      out.append(" /I").append(std::to_string(i + 1)).append(" ").append(Ref(numbers.image[i]));
    }
    out.append(" >>");
  }
  out.append(" >>");
  writer.End();
}

DocumentMetadata Metadata(const SerializerInput& input) {
  DocumentMetadata metadata{input.archival_title.value_or(std::string(input.tagged_title)),
                            build_info::kProducer, input.creation_time};
  metadata.pdfa = input.archival_title.has_value();
  metadata.pdfua = input.tags != nullptr;
  return metadata;
}

void WriteInfo(ObjectWriter& writer, const SerializerInput& input) {
  writer.Begin(kInfo).append(InfoDictionary(Metadata(input)));
  writer.End();
}

// The XMP packet (never compressed, so that archive tools can find it), the output intent and the
// sRGB profile it names.
bool WriteArchivalObjects(ObjectWriter& writer, const SerializerInput& input,
                          const Numbering& numbers) {
  writer.Stream(numbers.metadata, XmpPacket(Metadata(input)), false,
                " /Type /Metadata /Subtype /XML");
  if (numbers.output_intent == 0) return true;  // Tagged only: the metadata is all.
  const int profile_object = writer.Allocate();
  std::string& intent = writer.Begin(numbers.output_intent);
  intent.append("<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (");
  intent.append(kSrgbConditionIdentifier).append(") /Info (");
  intent.append(kSrgbConditionIdentifier).append(") /DestOutputProfile ");
  intent.append(Ref(profile_object)).append(" >>");
  writer.End();
  FlateCompressor compressor;
  std::string_view profile;
  if (!compressor.Compress(kSrgbIccProfile, profile)) return false;
  writer.Stream(profile_object, profile, true, " /N 3");
  return true;
}

void WriteFonts(ObjectWriter& writer, const SerializerInput& input, const Numbering& numbers) {
  for (size_t i = 0; i < input.fonts.size(); ++i) {
    input.fonts[i]->WriteObjects(writer, numbers.first_font + static_cast<int>(i));
  }
}

// The structure tree's root, its parent tree (for each page the array of the elements its marked
// content belongs to) and the elements and arrays written as they closed, held where they are:
// plain objects, or object streams compressed as they filled.
void WriteStructureTree(ObjectWriter& writer, const SerializerInput& input,
                        const Numbering& numbers) {
  const tagging::StructureTree& tags = *input.tags;
  // A signature field's Form element (placed in the tree by its owner) is found through the parent
  // tree's key after the pages'.
  const bool signed_field = numbers.signature_element != 0;
  std::string& root = writer.Begin(tags.RootNumber());
  root.append("<< /Type /StructTreeRoot /K [").append(tags.RootKids()).append("] /ParentTree ");
  root.append(Ref(numbers.parent_tree)).append(" /ParentTreeNextKey ");
  root.append(std::to_string(tags.PageCount() + (signed_field ? 1 : 0))).append(" >>");
  writer.End();
  std::string& parents = writer.Begin(numbers.parent_tree);
  parents.append("<< /Nums [");
  for (size_t i = 0; i < tags.PageCount(); ++i) {
    if (i > 0) parents.push_back(' ');
    parents.append(std::to_string(i)).append(" ").append(Ref(tags.ParentArray(i)));
  }
  if (signed_field) {
    parents.append(" ").append(std::to_string(tags.PageCount())).append(" ");
    parents.append(Ref(numbers.signature_element));
  }
  parents.append("] >>");
  writer.End();
  const ObjectStreamPacker& objects = tags.Objects();
  writer.HeldObjects(objects.PlainObjects(), objects.PlainObjectOffsets());
  for (const ObjectStreamPacker::ObjectStream& stream : objects.Streams()) {
    writer.HeldStream(stream.number, stream.compressed, true,
                      " /Type /ObjStm /N " + std::to_string(stream.count) + " /First " +
                          std::to_string(stream.first));
  }
  writer.ReserveNumbers(static_cast<size_t>(tags.NextFree()));
  for (size_t i = 0; i < objects.PackedCount(); ++i) {
    const ObjectStreamPacker::PackedObject object = objects.Packed(i);
    writer.Packed(object.number, object.stream, object.index);
  }
}

void WriteImages(ObjectWriter& writer, const SerializerInput& input, const Numbering& numbers) {
  for (size_t i = 0; i < input.images.size(); ++i) {
    const ImageObject& image = input.images[i];
    const std::string size = " /Width " + std::to_string(image.width) + " /Height " +
                             std::to_string(image.height) + " /BitsPerComponent ";
    std::string extra = " /Type /XObject /Subtype /Image" + size + std::to_string(image.bits) +
                        " /ColorSpace " +
                        (image.indexed.empty() ? ColorSpaceName(image.color_space) : image.indexed);
    if (!image.decode_parms.empty()) extra += " /DecodeParms " + image.decode_parms;
    if (image.dct) extra += " /Filter /DCTDecode";
    if (image.invert_cmyk) extra += " /Decode [1 0 1 0 1 0 1 0]";
    if (!image.smask.empty()) extra += " /SMask " + Ref(numbers.image[i] + 1);
    writer.Stream(numbers.image[i], image.data, !image.dct, extra);
    if (!image.smask.empty()) {
      writer.Stream(numbers.image[i] + 1, image.smask, true,
                    " /Type /XObject /Subtype /Image" + size + "8 /ColorSpace /DeviceGray");
    }
  }
}

void WriteContentStream(ObjectWriter& writer, int number, const ContentStream& stream) {
  if (stream.kept) {
    writer.HeldStream(number, stream.data, stream.flate, "");
  } else {
    writer.Stream(number, stream.data, stream.flate, "");
  }
}

bool WritePages(ObjectWriter& writer, const SerializerInput& input, const Numbering& numbers) {
  PageStreams streams;
  for (size_t i = 0; i < input.page_count; ++i) {
    streams.first.Own({});
    streams.second.Own({});
    streams.has_second = false;
    if (!input.page_stream(i, streams)) return false;
    const int number = numbers.Page(i);
    const int second = streams.has_second ? writer.Allocate() : 0;
    std::string& out = writer.Begin(number);
    out.append("<< /Type /Page /Parent ").append(Ref(kPageTree));
    out.append(" /Resources ").append(Ref(kResources));
    if (input.tags != nullptr) {
      out.append(" /StructParents ").append(std::to_string(i)).append(" /Tabs /S");
    }
    if (i == 0 && numbers.signature_field != 0) {
      out.append(" /Annots [").append(Ref(numbers.signature_field)).append("]");
    }
    if (streams.has_second) {
      out.append(" /Contents [").append(Ref(number + 1)).append(" ").append(Ref(second));
      out.append("] >>");
    } else {
      out.append(" /Contents ").append(Ref(number + 1)).append(" >>");
    }
    writer.End();

    WriteContentStream(writer, number + 1, streams.first);
    if (streams.has_second) WriteContentStream(writer, second, streams.second);
  }
  return true;
}

// The signature field with its widget: invisible (no area, an empty appearance) but printable, as
// archival files need;
// in a tagged file a Form element that names it. The signature dictionary comes last of all, so
// that its placeholders are found after everything else in the file's text.
void WriteSignatureField(ObjectWriter& writer, const SerializerInput& input,
                         const Numbering& numbers) {
  const int first_page = numbers.Page(0);
  std::string& field = writer.Begin(numbers.signature_field);
  field.append("<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /TU ");
  field.append(PdfTextString("Report signature"));
  field.append(" /F 132 /Rect [0 0 0 0] /P ").append(Ref(first_page));
  field.append(" /V ").append(Ref(numbers.signature_value));
  field.append(" /AP << /N ").append(Ref(numbers.signature_look)).append(" >>");
  if (numbers.signature_element != 0) {
    field.append(" /StructParent ").append(std::to_string(input.tags->PageCount()));
  }
  field.append(" >>");
  writer.End();
  writer.Stream(numbers.signature_look, "", false, " /Type /XObject /Subtype /Form /BBox [0 0 0 0]");
  if (numbers.signature_element == 0) return;
  std::string& element = writer.Begin(numbers.signature_element);
  element.append("<< /Type /StructElem /S /Form /P ").append(Ref(input.signature_element_parent));
  element.append(" /Pg ").append(Ref(first_page));
  element.append(" /K << /Type /OBJR /Obj ").append(Ref(numbers.signature_field));
  element.append(" /Pg ").append(Ref(first_page)).append(" >> /Alt ");
  element.append(PdfTextString("Digital signature of the report")).append(" >>");
  writer.End();
}

void WriteSignatureValue(ObjectWriter& writer, PdfFile& out, const SerializerInput& input,
                         const Numbering& numbers) {
  std::string& value = writer.Begin(numbers.signature_value);
  out.signature = AppendSignatureDictionary(value, *input.signature, input.creation_time);
  writer.End();
}

}  // namespace

base::Result<PdfFile> SerializePdf(const SerializerInput& input) {
  PdfFile out;
  // Room for everything the pages hold, the most the text can need; what the kept streams leave
  // unused is never touched and costs no memory.
  size_t estimate = 4096 + input.held_bytes + 64 * input.page_count;
  for (const ImageObject& image : input.images) estimate += image.data.size() + image.smask.size();
  out.text.reserve(estimate);
  out.held.reserve(input.page_count);

  const Numbering numbers = NumberObjects(input);
  // Tagged documents use PDF 1.7's structure; archival ones stay PDF 1.4 files.
  const bool pdf17 = input.tags != nullptr && !input.archival_title;
  ObjectWriter writer(out, numbers.first_free, pdf17 ? "1.7" : "1.4");
  WriteCatalogue(writer, input, numbers);
  WriteResources(writer, input, numbers);
  WriteInfo(writer, input);
  WriteFonts(writer, input, numbers);
  WriteImages(writer, input, numbers);
  if (!WritePages(writer, input, numbers)) {
    return base::Status::Error("compressing a page failed");
  }
  if (numbers.metadata != 0 && !WriteArchivalObjects(writer, input, numbers)) {
    return base::Status::Error("compressing the colour profile failed");
  }
  if (input.tags != nullptr) WriteStructureTree(writer, input, numbers);
  if (input.signature != nullptr) {
    WriteSignatureField(writer, input, numbers);
    WriteSignatureValue(writer, out, input, numbers);
  }
  writer.Finish(kCatalog, kInfo, numbers.output_intent != 0);
  return out;
}

}  // namespace pdf
