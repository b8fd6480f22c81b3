// The signer a run's settings name: the key file (PKCS#12, or a PEM key with its PEM chain), its
// password from the environment or a password file, read through the System and checked at the
// run's time, before anything is drawn.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "base/status.h"
#include "cli/system.h"
#include "pdfwriter/signing/signer.h"
#include "reporting/settings.h"

namespace cli {

// The environment variable that holds the key's password (never the command line, never the log).
inline constexpr const char* kSignPasswordVariable = "GR_SIGN_PASSWORD";
// Largest key, chain or password file read.
inline constexpr uint64_t kMaxSigningFileBytes = 1ull << 20;

// The signer of `settings.signing.key`, or none (null) when the settings name no key. The key file
// and the password file must be their owner's alone; the password is the password file's first
// line when that is set, else GR_SIGN_PASSWORD's value, else empty. Fails, naming the file and the
// reason, when a file cannot be read or is open to others, the password is wrong, the key does not
// match its certificate, or the certificate may not sign at `now`. The message never holds the
// password.
base::Result<std::shared_ptr<const pdf::Signer>> LoadReportSigner(
    const reporting::Settings& settings, System& system, std::time_t now);

}  // namespace cli
