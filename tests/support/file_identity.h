// The identity of a file as the programs see it when they read it.
#pragma once

#include <filesystem>
#include <optional>

#include "screenkit/files/disk_file.h"

namespace testing_support {

// The identity the reader of the load dialog records on opening the file the name leads
// to; nothing when it cannot open one.
inline std::optional<screenkit::DiskFileIdentity> identityWhenRead(const std::filesystem::path& file) {
    const screenkit::FileForReading reading(file);
    if (!reading.isOpen()) return std::nullopt;
    return reading.identity();
}

}  // namespace testing_support
