// The maker's web address: the caption of Label6 and the address that a
// click on it opens. Kept here only.
#pragma once

inline constexpr char16_t MakerAddress[] = u"https://relerr.example/";
