#pragma once
#include <string>

#include <wx/string.h>

// Conversions between the program's 8-bit strings and the toolkit's wide
// strings, through the current multibyte conversion. Bytes that conversion
// cannot take (a name in another code page) fall back to Latin-1, so no
// archive name ever shows as empty.
namespace WxText {
wxString ToWx(const std::string& text);
std::string FromWx(const wxString& text);
// The text after the last "\" or "/" (all of it when it has neither).
wxString AfterLastSeparator(const wxString& text);
} // namespace WxText
