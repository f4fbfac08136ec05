#pragma once
#include <string>

// How the model library turns names into names: wide and narrow strings,
// the skin of a model, the file a texture is written to.
namespace ModelNames {

// Keeps the low 8 bits of each code unit.
std::string Narrow(const std::wstring& text);
// One code unit per byte; Narrow(Widen(s)) == s for every s.
std::wstring Widen(const std::string& text);

// The model's name up to its last "." followed by "00.skin"; false when the
// name has no ".".
bool SkinName(const std::wstring& model, std::wstring& skin);

// The file a texture is written to and the .x file refers to: the stored
// name's part after its last "\" or "/", followed by ".PNG"
// (Creature\Bear\BearSkin.blp -> BearSkin.blp.PNG). Empty when the texture
// stores no usable name (empty, "." or "..", or holding a '"', which would
// end the .x text's quoted string): such a texture gets no file.
std::string TextureFileName(const std::string& storedName);

// The PNG file the other export formats give a texture: the plain name with
// its extension replaced (Creature\Bear\BearSkin.blp -> BearSkin.png).
// Empty for the names TextureFileName refuses.
std::string TexturePngName(const std::string& storedName);

// The text as UTF-8: valid sequences kept, any other byte taken as the
// Latin-1 character of that number. Names from a model go into formats
// whose text must be UTF-8.
std::string ValidUTF8(const std::string& text);

// A wide local path in the platform's multibyte encoding (UTF-8); false when
// the path holds something that has no such encoding (a lone surrogate).
bool PlatformPath(const std::wstring& path, std::string& encoded);

// The folder of a local path, with its trailing "/"; empty for a bare name.
std::string Folder(const std::string& path);

} // namespace ModelNames
