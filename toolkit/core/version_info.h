#pragma once
// The four file-version numbers of the running program (from the build's project version)
// and the short version text shown to the user, such as "1.4".

#include <cstdint>
#include <string>

namespace tk {

class TAppVersionInfo {
 public:
  // The module is kept for callers that name one; the running program's version is read.
  explicit TAppVersionInfo(const void* modulo = nullptr);
  // A version given explicitly; all zeros stands for a program without version data.
  TAppVersionInfo(std::int32_t major, std::int32_t minor, std::int32_t release, std::int32_t build);

  // Reads major, minor, release and build of the running program.
  void ReadVersion();

  // The numbers as decimal texts.
  std::string Major() const;
  std::string Minor() const;
  std::string Release() const;
  std::string Build() const;

 private:
  const void* FModulo = nullptr;
  std::int32_t FMajor = 0;
  std::int32_t FMinor = 0;
  std::int32_t FRelease = 0;
  std::int32_t FBuild = 0;
};

// Which parts of the version a text shows, and whether every trailing ".0" is removed:
// AppVersionString({.recorta = false}) gives all four parts untrimmed.
struct TPartesVersion {
  bool conMajor = true;
  bool conMinor = true;
  bool conRelease = true;
  bool conBuild = true;
  bool recorta = true;
};

// The chosen parts joined by "." (a left-out part leaves no separator); with `recorta`, every
// trailing ".0" is removed.
std::string AppVersionString(const TAppVersionInfo& version, TPartesVersion partes = {});
// The same for the running program.
std::string AppVersionString(TPartesVersion partes = {});

}  // namespace tk
