// Opening a web address in the user's default browser through the shell.
//
//   OpenWebLink(u"https://example.org/")  opens it unchanged
//   OpenWebLink(u"HTTP://Example.org/")   opens it unchanged (its own case)
//   OpenWebLink(u"example.org")           opens "http://example.org"
//   OpenWebLink(u"ftp://example.org/")    opens "http://ftp://example.org/"
//
// The shell needs COM on the calling thread (start-up initialises it).
// Reports nothing: what the shell shows on a failure is the shell's.
#pragma once

#include <string>

void OpenWebLink(std::u16string address);
