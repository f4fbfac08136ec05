/*
 * Converts text both ways between std::string and wxString, trying the current conversion first
 * and Latin-1 second, and cuts names at their last separator.
 */
#include "WxText.h"

namespace WxText {

wxString ToWx(const std::string& text)
{
    if (text.empty())
        return wxString();
    wxString converted(text.c_str(), *wxConvCurrent, text.size());
    // Empty input has already returned, so an empty result here means the conversion failed.
    if (converted.empty())
        converted = wxString(text.c_str(), wxConvISO8859_1, text.size());
    return converted;
}

std::string FromWx(const wxString& text)
{
    if (text.empty())
        return std::string();
    const wxCharBuffer buffer = text.mb_str(*wxConvCurrent);
    // No bytes from non-empty text likewise means failure.
    if (buffer.length() > 0)
        return std::string(buffer.data(), buffer.length());
    const wxCharBuffer latin = text.mb_str(wxConvISO8859_1);
    return std::string(latin.data(), latin.length());
}

wxString AfterLastSeparator(const wxString& text)
{
    const size_t cut = text.find_last_of(wxT("\\/"));
    return cut == wxString::npos ? text : text.substr(cut + 1);
}

} // namespace WxText
