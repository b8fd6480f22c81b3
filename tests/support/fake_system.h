// A System for run-control tests: fixed folders under a temporary root, a chosen home folder and
// clock, real file reading, writing and folder creation (or a chosen failure), and a record of the
// files it read and wrote and the programs it was asked to run.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/system.h"

namespace cli_testing {

struct ProgramCall {
  std::string program;
  std::vector<std::string> args;
  std::chrono::milliseconds time_limit{0};
};

class FakeSystem : public cli::System {
 public:
  explicit FakeSystem(std::string root) : root_(root), real_(cli::MakeRealSystem(std::move(root))) {}

  std::string Root() const override { return root_; }
  std::optional<std::string> HomeFolder() const override { return home; }
  std::optional<std::string> DocumentsFolder() const override { return documents; }
  base::Status MakeFolders(const std::string& path) override {
    folders_made.push_back(path);
    if (folder_error) return base::Status::Error(*folder_error);
    return real_->MakeFolders(path);
  }
  base::Result<std::string> ReadFile(const std::string& path, uint64_t max_bytes) override {
    files_read.push_back(path);
    if (read_error) return base::Status::Error(*read_error);
    return real_->ReadFile(path, max_bytes);
  }
  base::Result<std::string> ReadFileNotFollowingLinks(const std::string& path,
                                                      uint64_t max_bytes) override {
    files_read.push_back(path);
    if (read_error) return base::Status::Error(*read_error);
    return real_->ReadFileNotFollowingLinks(path, max_bytes);
  }
  base::Status WriteFileAtomically(const std::string& path,
                                   const std::vector<std::string_view>& pieces,
                                   base::Durability durability) override {
    files_written.push_back(path);
    if (write_error) return base::Status::Error(*write_error);
    return real_->WriteFileAtomically(path, pieces, durability);
  }
  base::Result<std::string> ReadPrivateFile(const std::string& path, uint64_t max_bytes) override {
    files_read.push_back(path);
    if (read_error) return base::Status::Error(*read_error);
    return real_->ReadPrivateFile(path, max_bytes);
  }
  std::optional<std::string> Environment(const std::string& name) const override {
    auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  }
  bool IsRegularFile(const std::string& path) const override { return real_->IsRegularFile(path); }
  base::Result<std::string> SaveTarget(const std::string& path) const override {
    return real_->SaveTarget(path);
  }
  std::string RunProgram(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds time_limit) override {
    calls.push_back({program, args, time_limit});
    return program_result;
  }
  std::time_t Now() const override { return now; }
  // The process's zone, so that a test can choose it through TZ.
  const base::TimeZone& LocalZone() const override { return base::ProcessTimeZone(); }

  // What the tests set.
  std::optional<std::string> home;
  std::optional<std::string> documents;
  std::optional<std::string> folder_error;  // MakeFolders fails with this text when set.
  std::optional<std::string> read_error;    // ReadFile fails with this text when set.
  std::optional<std::string> write_error;   // WriteFileAtomically fails with this text when set.
  std::string program_result;               // What RunProgram reports ("" for status 0).
  std::time_t now = 1717430400;
  std::map<std::string, std::string> environment;  // What Environment() finds.

  // What the tests read.
  std::vector<ProgramCall> calls;
  std::vector<std::string> folders_made;
  std::vector<std::string> files_read;
  std::vector<std::string> files_written;

 private:
  std::string root_;
  std::unique_ptr<cli::System> real_;
};

}  // namespace cli_testing
