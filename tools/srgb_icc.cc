// srgb_icc: writes the sRGB ICC profile that archival PDFs carry as their output intent.
//
// The profile is made once with Little CMS and committed under third_party/icc, so that the program
// itself never links Little CMS (the static Windows and aarch64 builds would have to build it from
// source for a few kilobytes of constant data). Usage: srgb_icc <output.icc>
//
// It is written as a version 2 profile, the newest that PDF 1.4 readers and archive validators
// accept, with each tone curve sampled at 1024 points: version 2 has no parametric curves, and the
// sampling keeps the file small while staying within one 16-bit step of the sRGB curve.
#include <lcms2.h>

#include <cstdio>
#include <vector>

namespace {

cmsHPROFILE MakeProfile() {
  cmsCIExyY white;
  cmsWhitePointFromTemp(&white, 6504);
  const cmsCIExyYTRIPLE primaries = {{0.6400, 0.3300, 1.0}, {0.3000, 0.6000, 1.0},
                                     {0.1500, 0.0600, 1.0}};
  // The sRGB transfer function: Y = ((X + 0.055) / 1.055) ^ 2.4 above 0.04045, X / 12.92 below.
  const cmsFloat64Number params[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve* exact = cmsBuildParametricToneCurve(nullptr, 4, params);
  std::vector<cmsUInt16Number> samples(1024);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = cmsEvalToneCurve16(exact, static_cast<cmsUInt16Number>(i * 65535 / 1023));
  }
  cmsToneCurve* sampled = cmsBuildTabulatedToneCurve16(nullptr, samples.size(), samples.data());
  cmsToneCurve* curves[3] = {sampled, sampled, sampled};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(sampled);
  cmsFreeToneCurve(exact);
  if (profile == nullptr) return nullptr;

  cmsSetProfileVersion(profile, 2.1);
  cmsMLU* description = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(description, "en", "US", "sRGB IEC61966-2.1");
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
  cmsMLUfree(description);
  cmsMLU* copyright = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(copyright, "en", "US", "No copyright, use freely");
  cmsWriteTag(profile, cmsSigCopyrightTag, copyright);
  cmsMLUfree(copyright);
  return profile;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: srgb_icc <output.icc>\n");
    return 2;
  }
  cmsHPROFILE profile = MakeProfile();
  if (profile == nullptr || !cmsSaveProfileToFile(profile, argv[1])) {
    std::fprintf(stderr, "srgb_icc: could not make %s\n", argv[1]);
    return 1;
  }
  cmsCloseProfile(profile);
  return 0;
}
