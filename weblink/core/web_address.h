// Which address the shell is given for a web link.
//
//   AddressToOpen(u"https://example.org/", upper) -> u"https://example.org/"
//   AddressToOpen(u"HTTP://Example.org/", upper)  -> u"HTTP://Example.org/"  (its own case)
//   AddressToOpen(u"example.org", upper)          -> u"http://example.org"
//   AddressToOpen(u"ftp://example.org/", upper)   -> u"http://ftp://example.org/"
//
// An address is kept as it is when its first characters, upper-cased by
// `upper`, are "HTTP://" or "HTTPS://"; any other gets "http://" in front.
#pragma once

#include <string>

#include "app/core/utf_text.h"

std::u16string AddressToOpen(std::u16string address, CaseMapping upper);
