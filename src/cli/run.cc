#include "cli/run.h"

#include <cstddef>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/inputs.h"
#include "cli/log.h"
#include "cli/notice.h"
#include "cli/paths.h"
#include "cli/report_signer.h"
#include "pdfwriter/layout/document.h"
#include "reporting/calibration_summary.h"
#include "reporting/fit_report.h"
#include "reporting/fit_test_log.h"
#include "reporting/report_context.h"
#include "reporting/settings.h"
#include "reporting/signatures.h"
#include "reporting/test_date.h"

namespace cli {
namespace {

constexpr int kSaved = 0;
constexpr int kUnreadableData = 1;
constexpr int kFailed = -1;
// The one message of memory running out, whichever step or thread met it.
constexpr const char* kOutOfMemory = "Cannot make PDF: out of memory";

// PC mode's settings without a settings argument: the file under the user's Documents folder.
constexpr const char* kUserSettingsFolder = "\\Tarsel\\Quorvane\\Reports";
constexpr const char* kUserSettingsFile = "\\config\\report.cfg";

// Named in the usage text when the process was started without even argument 0.
constexpr const char* kDefaultProgramName = "generate_report";

// The PC mode switch.
constexpr const char* kPcSwitch = "-pc";

// Only the instrument has a front end to tell: a Windows PC never runs the notice program, which on
// a PC could be any program planted at its path on the current drive.
#if defined(_WIN32)
constexpr bool kMachineMayBeTheInstrument = false;
#else
constexpr bool kMachineMayBeTheInstrument = true;
#endif

// Whether a run with `args` sends the completion notice: on the instrument, and only for an
// argument list without "-pc" anywhere. A list that holds it is a PC's whatever its count or order
// (an unquoted path with blanks spreads over several arguments), and a PC has no front end.
bool SendsNotices(const std::vector<std::string>& args) {
  if (!kMachineMayBeTheInstrument) return false;
  for (const std::string& arg : args) {
    if (arg == kPcSwitch) return false;
  }
  return true;
}

// Whether a text taken as inline data looks like what a user meant as a path: one line starting
// with a drive letter and a separator, or with a separator.
bool LooksLikeAPath(const std::string& text) {
  if (text.empty() || text.find_first_of("\r\n") != std::string::npos) return false;
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  const bool drive = text.size() >= 3 &&
                     ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
                     text[1] == ':' && separator(text[2]);
  return drive || separator(text[0]);
}

// Whether the points of a signature draw anything: a stroke needs two visible points in a row.
bool DrawsAStroke(const reporting::SignaturePoints& points) {
  for (size_t i = 1; i < points.size(); ++i) {
    if (points[i - 1].visible && points[i].visible) return true;
  }
  return false;
}

enum class ReportKind { kFitReport, kCalibrationSummary, kFitTestLog };

std::optional<ReportKind> ParseSwitch(const std::string& text) {
  if (text == "-ifr") return ReportKind::kFitReport;
  if (text == "-cs") return ReportKind::kCalibrationSummary;
  if (text == "-fl") return ReportKind::kFitTestLog;
  return std::nullopt;
}

const char* FinishMessage(ReportKind kind) {
  switch (kind) {
    case ReportKind::kFitReport: return "Finished Individual Fit Report";
    case ReportKind::kCalibrationSummary: return "Finished Calibration Summary";
    case ReportKind::kFitTestLog: return "Finished Fit Log";
  }
  return "";
}

// The list reports create the PDF folder in both modes; the fit report only on the instrument.
bool CreatesPdfFolder(ReportKind kind, bool pc_mode) {
  return kind != ReportKind::kFitReport || !pc_mode;
}

// The reason in an error "<operation> <path>: <reason>"; the whole message when it is not of that
// form.
std::string SystemReason(const std::string& message, const std::string& path) {
  const std::string marker = path + ": ";
  const size_t at = message.find(marker);
  return at == std::string::npos ? message : message.substr(at + marker.size());
}

void PrintUsage(const std::vector<std::string>& args, std::ostream& out) {
  const std::string& name = args.empty() ? std::string(kDefaultProgramName) : args[0];
  out << "usage: " << name << " csv/data pdf -filetype [-pc] [\"configuration\"]\n\n"
      << "-switch\t\t\tReport Type\n"
      << "-ifr\t\t\tIndividual Fit Report\n"
      << "-cs\t\t\t\tCalibration Summary\n"
      << "-fl\t\t\t\tFit Log Report\n"
      << "Generate PDF Report\n";
}

// One pass of run control over a checked argument list (4 to 6 entries).
class Run {
 public:
  Run(const std::vector<std::string>& args, System& system, std::ostream& out, std::ostream& err)
      : args_(args),
        system_(system),
        out_(out),
        log_(system, out, err),
        now_(system.Now()),
        pc_mode_(args.size() >= 5 && args[4] == kPcSwitch),
        sends_notices_(!pc_mode_ && SendsNotices(args)) {}

  int Execute();
  // Execute, with memory running out turned into a failed run.
  int ExecuteWithinMemory();

 private:
  reporting::Settings ReadSettings();
  reporting::Settings ReadUserFolderSettings();
  std::vector<std::string> UserSettingsFolders() const;
  SettingsRead ReadAndEchoSettings(const std::string& source, const std::string& also_tried = "");
  void LogInlineTakenForAPath(const std::string& text, const char* what);
  std::optional<std::string> ReadTestData(const Sources& sources);
  base::Result<base::DecodedText> ReadDataText(const Sources& sources);
  reporting::SignaturePoints ReadSignature(const Source& source, const char* whose);
  reporting::Settings WithReportLogo(ReportKind kind, reporting::Settings settings) const;
  std::optional<pdf::Document> Render(ReportKind kind, const Sources& sources,
                                      const reporting::Settings& settings);
  std::optional<pdf::Document> RenderFitReport(const Sources& sources,
                                               const reporting::Settings& settings);
  int Fail();
  void SendNoticeOnce(bool done);
  int DataUnusable();
  void MakePdfFolder();
  int Save(pdf::Document& document, const std::string& output_path, ReportKind kind);
  reporting::ReportContext Context() const {
    return reporting::ReportContext{now_, system_.LocalZone(), LogoReader(system_), signer_};
  }

  const std::vector<std::string>& args_;
  System& system_;
  std::ostream& out_;
  Log log_;
  // The run's one clock reading: the "Generated" date line and the PDF's creation date.
  const std::time_t now_;
  const bool pc_mode_;
  // Never on a PC: not with -pc anywhere in the list, and never from the Windows program.
  const bool sends_notices_;
  bool saved_ = false;
  bool notice_sent_ = false;
  std::shared_ptr<const pdf::Signer> signer_;  // Signs the report; none: unsigned.
};

int Run::Execute() {
  out_ << (pc_mode_ ? "PC mode" : "Embedded mode") << '\n';

  SignatureFolders folders;
  folders.match = kMachineSignatureFolders;
  folders.full_path = [this](const std::string& path) { return system_.FullPath(path); };
  base::Result<Sources> sources =
      DeriveSources(args_[1], pc_mode_, system_.Root(),
                    [this](const std::string& path) { return system_.IsRegularFile(path); },
                    folders);
  if (!sources.ok()) {
    log_.Line(sources.error());
    return Fail();
  }
  if (pc_mode_ && sources.value().data.is_inline() && !args_[1].starts_with(kInlineDataMark)) {
    LogInlineTakenForAPath(args_[1], "test data");
  }
  reporting::Settings settings = ReadSettings();
  if (reporting::HasUnknownArchive(settings)) {
    log_.Line("Unknown Archive setting \"" + settings.archive + "\" (known: " +
              reporting::kArchivePdfA1b + "): making an ordinary PDF");
  }
  if (reporting::HasUnknownAccessible(settings)) {
    log_.Line("Unknown Accessible setting \"" + settings.accessible + "\" (known: " +
              reporting::kAccessiblePdfUa1 + "): making an ordinary PDF");
  }
  if (reporting::WantsPdfUa1(settings) && reporting::HasUnknownLanguage(settings)) {
    log_.Line("Unknown Language setting \"" + settings.language +
              "\" (a BCP 47 tag such as de-DE): tagging the report as " +
              reporting::kDefaultLanguage);
  }

  // On the instrument the output name must keep the PDF inside its folder.
  if (!pc_mode_) {
    base::Status name = CheckOutputName(args_[2]);
    if (!name.ok()) {
      log_.Line(name.message());
      return Fail();
    }
  }
  std::string output_path = DeriveOutputPath(args_[2], pc_mode_, system_.Root());
  if (pc_mode_) out_ << output_path << '\n';

  std::optional<ReportKind> kind = ParseSwitch(args_[3]);
  if (!kind) {
    log_.Line("unknown report switch \"" + args_[3] + "\": the switch is -ifr, -cs or -fl");
    return Fail();
  }

  // A report that is to be signed is not drawn when it cannot be.
  base::Result<std::shared_ptr<const pdf::Signer>> signer =
      LoadReportSigner(settings, system_, now_);
  if (!signer.ok()) {
    log_.Line(signer.error());
    return Fail();
  }
  signer_ = std::move(signer.value());

  settings = WithReportLogo(*kind, std::move(settings));
  std::optional<pdf::Document> document = Render(*kind, sources.value(), settings);
  if (!document) return DataUnusable();
  for (const std::string& note : document->FontNotes()) log_.Line(note);

  // A report needs no logo; the log says why it has none, in case one was meant.
  if (settings.logo.empty()) log_.Line("no logo is configured: the report is made without one");
  document->SetCreationTime(now_);
  if (CreatesPdfFolder(*kind, pc_mode_)) MakePdfFolder();
  return Save(*document, output_path, *kind);
}

// Memory running out is the one failure that arrives as an exception, from whatever allocation
// meets it. Unwinding has freed the records and the document by the time it is caught, so the run
// can still say why it failed and tell the front end, instead of aborting and leaving it waiting.
// A notice that memory running out kept from going out goes out then; once the PDF is saved, the
// run has succeeded whatever came after.
int Run::ExecuteWithinMemory() {
  try {
    return Execute();
  } catch (const std::bad_alloc&) {
  }
  try {
    if (saved_) {
      if (sends_notices_) SendNoticeOnce(true);
      return kSaved;
    }
    log_.Line(kOutOfMemory);
    return Fail();
  } catch (const std::bad_alloc&) {
    return saved_ ? kSaved : kFailed;  // Even the message could not be made.
  }
}

// Marked sent once the program has run: one kept from starting by memory running out may be sent
// again, one that ran never is.
void Run::SendNoticeOnce(bool done) {
  if (notice_sent_) return;
  if (done) {
    SendCompleteNotice(system_, out_);
  } else {
    SendFailureNotice(system_, out_);
  }
  notice_sent_ = true;
}

// Errors of this step are passed over: missing settings only leave the letterhead empty.
reporting::Settings Run::ReadSettings() {
  if (pc_mode_ && args_.size() == 5) return ReadUserFolderSettings();
  if (pc_mode_) {
    SettingsRead read = ReadAndEchoSettings(args_[5]);
    return ParseSettingsRead(read, args_[5], kMachineFileNames);
  }
  std::string folder = system_.Root() + kConfigFolder;
  SettingsRead read = ReadAndEchoSettings(folder + kConfigFile);
  return ParseSettingsRead(read, folder, kMachineFileNames);
}

// The source is named on the console as it is read, the whole block when it is inline. A file that
// cannot be read is logged with the system's reason (and `also_tried`, the other places that held
// none); the run goes on with what was read.
SettingsRead Run::ReadAndEchoSettings(const std::string& source, const std::string& also_tried) {
  SettingsRead read = ReadSettingsSource(source, system_);
  out_ << read.echo << '\n';
  if (!read.status.ok()) {
    log_.Line("cannot read the settings file " + source + ": " +
              SystemReason(read.status.message(), source) + also_tried);
  }
  if (read.inline_block) LogInlineTakenForAPath(source, "settings");
  return read;
}

// A user who meant a path and mistyped it would otherwise read of fields or settings that make no
// sense, or of nothing at all.
void Run::LogInlineTakenForAPath(const std::string& text, const char* what) {
  if (!LooksLikeAPath(text)) return;
  log_.Line("no file \"" + text + "\" exists: the argument is taken as inline " + what);
}

// The desktop application keeps the settings under the user's Documents folder, written with
// backslashes as on its home system.
// The first of the user's settings folders that holds a settings file is read; when none does, the
// first is read for its error, and the log names the others tried as well.
reporting::Settings Run::ReadUserFolderSettings() {
  const std::vector<std::string> folders = UserSettingsFolders();
  if (folders.empty()) {
    // Without a home folder there is no settings file to read: the same as a missing one.
    out_ << "Config File Empty or Missing\n";
    return reporting::Settings{};
  }
  std::string folder = folders.front();
  std::string also_tried;
  bool found = false;
  for (const std::string& candidate : folders) {
    if (system_.IsRegularFile(candidate + kUserSettingsFile)) {
      folder = candidate;
      found = true;
      break;
    }
  }
  if (!found) {
    for (size_t i = 1; i < folders.size(); ++i) {
      also_tried += (i == 1 ? " (nor is there one at " : ", nor at ") + folders[i] +
                    kUserSettingsFile;
    }
    if (!also_tried.empty()) also_tried += ")";
  }
  SettingsRead read = ReadAndEchoSettings(folder + kUserSettingsFile, also_tried);
  if (read.lines.empty()) out_ << "Config File Empty or Missing\n";
  return ParseSettingsRead(read, folder, kMachineFileNames);
}

// The settings folder under the home folder's Documents, then the one under the Documents folder
// the system keeps elsewhere (a redirected or synced one), as far as the system knows them.
std::vector<std::string> Run::UserSettingsFolders() const {
  std::vector<std::string> folders;
  if (std::optional<std::string> home = system_.HomeFolder()) {
    folders.push_back(*home + "\\Documents" + kUserSettingsFolder);
  }
  if (std::optional<std::string> documents = system_.DocumentsFolder()) {
    folders.push_back(*documents + kUserSettingsFolder);
  }
  return folders;
}

// Only the calibration summary's logo depends on the mode; the others show the settings' logo.
reporting::Settings Run::WithReportLogo(ReportKind kind, reporting::Settings settings) const {
  if (kind == ReportKind::kCalibrationSummary) {
    settings.logo = CalibrationLogoPath(settings.logo, pc_mode_, system_.Root());
  }
  return settings;
}

// The test data's text in UTF-8; none when it cannot be read (the fatal log line is then written).
std::optional<std::string> Run::ReadTestData(const Sources& sources) {
  base::Result<base::DecodedText> text = ReadDataText(sources);
  if (!text.ok()) {
    log_.Line(text.error());
    return std::nullopt;
  }
  return std::move(text.value().text);
}

// The test data's text in UTF-8, read within its limit. On the instrument a data name that would leave the
// data folder is refused like unreadable data.
base::Result<base::DecodedText> Run::ReadDataText(const Sources& sources) {
  if (!pc_mode_ && !args_[1].starts_with(kInlineDataMark)) {
    base::Status name = CheckDataName(args_[1]);
    if (!name.ok()) return name;
  }
  return ReadTextSource(sources.data, reporting::kMaxDataBytes, system_);
}

// The points of one signature as they are drawn. An unreadable signature only leaves its line
// without a drawing; one refused on purpose is said in the log, and so are one thinned to the most
// points drawn and one read whole that draws nothing (most often the wrong file, such as the test
// data itself). Its text is gone before the next signature is read.
reporting::SignaturePoints Run::ReadSignature(const Source& source, const char* whose) {
  reporting::SignatureReading reading;
  bool read_whole = false;
  size_t written = 0;  // The points the text writes, without the pen lift after a final LF.
  {
    base::Result<std::string> text = ReadSignatureText(source, system_);
    base::Result<reporting::SignatureReading> read =
        text.ok() ? reporting::ReadSignaturePoints(text.value())
                  : base::Result<reporting::SignatureReading>(text.status());
    if (read.ok()) {
      reading = std::move(read).value();
      read_whole = true;
      if (reading.read > reading.points.size()) {
        written = reporting::SignatureLinesWritten(text.value());
      }
    } else if (read.status().refused()) {
      // A read error names its file already; a file's text refused for its lines is named here.
      const bool file_text = text.ok() && !source.is_inline();
      log_.Line(file_text ? "read " + source.text + ": " + read.error() : read.error());
    }
  }
  if (reading.read > reading.points.size()) {
    log_.Line(std::string("the ") + whose + " signature has " + std::to_string(written) +
              " points, thinned evenly to " + std::to_string(reading.points.size()) +
              " for drawing");
  }
  if (read_whole && !DrawsAStroke(reading.points)) {
    log_.Line(std::string("the ") + whose + " signature " +
              (source.is_inline() ? std::string("given inline") : "in " + source.text) +
              " holds no points to draw: its signature line stays blank");
  }
  return std::move(reading.points);
}

// Reads the test data and draws the chosen report; no document when the data could not be read or
// used (the fatal log line is then written).
std::optional<pdf::Document> Run::Render(ReportKind kind, const Sources& sources,
                                         const reporting::Settings& settings) {
  if (kind == ReportKind::kFitReport) return RenderFitReport(sources, settings);
  std::optional<std::string> text = ReadTestData(sources);
  if (!text) return std::nullopt;
  if (kind == ReportKind::kCalibrationSummary) {
    base::Result<reporting::CalibrationSummaryData> data =
        reporting::ReadCalibrationSummaryData(std::move(*text));
    if (!data.ok()) {
      log_.Line(data.error());
      return std::nullopt;
    }
    return reporting::GenerateCalibrationSummary(data.value(), settings, Context());
  }
  base::Result<reporting::FitTestLogData> data = reporting::ReadFitTestLogData(std::move(*text));
  if (!data.ok()) {
    log_.Line(data.error());
    return std::nullopt;
  }
  return reporting::GenerateFitTestLog(data.value(), settings, Context());
}

std::optional<pdf::Document> Run::RenderFitReport(const Sources& sources,
                                                  const reporting::Settings& settings) {
  out_ << "Fit Report Started\n";
  base::Result<base::DecodedText> text = ReadDataText(sources);
  base::Result<reporting::FitReportData> data =
      text.ok() ? reporting::ReadFitReportData(text.value().text, pc_mode_)
                : base::Result<reporting::FitReportData>(text.status());
  // The record holds what the report needs; the text goes before the record line is made
  // (swapped out: assigning an empty string would keep its buffer).
  if (text.ok()) std::string().swap(text.value().text);
  // The record line shows the bytes of the source, as a caller reading it in that encoding expects.
  out_ << (data.ok() ? base::EncodeAs(reporting::FormatRecordLine(data.value()), text.value().original)
                     : std::string("<nil>"))
       << '\n';
  if (!data.ok()) {
    log_.Line(data.error());
    return std::nullopt;
  }
  reporting::SignaturePoints subject_signature =
      ReadSignature(sources.subject_signature, "subject's");
  reporting::SignaturePoints operator_signature =
      ReadSignature(sources.operator_signature, "operator's");
  // What was wrong with the test date shows before the report is drawn.
  for (const std::string& message :
       reporting::ParseTestDate(data.value().header, system_.LocalZone()).messages) {
    out_ << message << '\n';
  }
  return reporting::GenerateFitReport(data.value(), subject_signature, operator_signature, settings,
                                      Context());
}

// The run ends without a PDF, so the front end hears of it as of any failed run; the status keeps
// telling a caller that it was the data.
int Run::DataUnusable() {
  Fail();
  return kUnreadableData;
}

// The notice for a refused run goes out on the instrument only.
int Run::Fail() {
  if (sends_notices_) SendNoticeOnce(false);
  return kFailed;
}

void Run::MakePdfFolder() {
  base::Status made = system_.MakeFolders(system_.Root() + kPdfFolder);
  if (!made.ok()) log_.Line(made.message());
}

int Run::Save(pdf::Document& document, const std::string& output_path, ReportKind kind) {
  // On the instrument the front end acts on the completion notice and the power may be cut at any
  // time, so the report is on storage before the notice goes out. On a PC the report is handed to
  // the operating system like any program's saved document: waiting for the disk would cost more
  // than making the report.
  //
  // A PC user's output path may be a link to where the reports are kept: the link stays, and the
  // file it leads to is replaced. On the instrument the name is the PDF itself, in its own folder.
  // Links that never end are refused: saving over the first would put a file in place of a link.
  const base::Result<std::string> target =
      pc_mode_ ? system_.SaveTarget(output_path) : base::Result<std::string>(output_path);
  const base::Durability durability =
      pc_mode_ ? base::Durability::kWithSystem : base::Durability::kOnStorage;
  base::Status saved = document.Save([&](const std::vector<std::string_view>& pieces) {
    if (!target.ok()) return target.status();
    return system_.WriteFileAtomically(target.value(), pieces, durability);
  });
  if (saved.out_of_memory()) {
    // Met where nothing may throw (and latched by the writer): the same end as any other.
    log_.Line(kOutOfMemory);
    return Fail();
  }
  if (!saved.ok()) {
    log_.Line("Cannot save PDF: " + saved.message() + "\n");
    return Fail();
  }
  saved_ = true;
  if (sends_notices_) SendNoticeOnce(true);
  out_ << FinishMessage(kind) << '\n';
  return kSaved;
}

}  // namespace

int RunGenerateReport(const std::vector<std::string>& args, System& system, std::ostream& out,
                      std::ostream& err) {
  out << "Version: " << build_info::kVersion << "\n\n";
  if (args.size() < 4 || args.size() > 6) {
    PrintUsage(args, out);
    // The mode is not known yet: the failure notice goes out unless the list is a PC's.
    if (SendsNotices(args)) SendFailureNotice(system, out);
    return kFailed;
  }
  Run run(args, system, out, err);
  int status = run.ExecuteWithinMemory();
  out.flush();
  return status;
}

}  // namespace cli
