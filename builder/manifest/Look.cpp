// [look]: the background window's title, gradient and picture.
#include "builder/ByteText.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "core/LittleEndian.h"
#include "payload/PayloadLayout.h"

void ReadLookTable(ManifestReader& reader, const toml::table& root)
{
    TableReader t = reader.Table(root, "look");
    Settings& s = reader.Result().settings;
    if (std::optional<int32_t> color = t.Color("title_color"))
        s.titleColor = *color;
    if (std::optional<int64_t> shadow = t.Integer("title_shadow", 0, 255))
        s.titleShadow = static_cast<uint8_t>(*shadow);
    if (std::optional<uint64_t> position = t.Name("title_position", TitlePositionNames(), "title position"))
        s.titlePosition = static_cast<uint8_t>(*position);
    if (std::optional<int32_t> color = t.Color("top_color"))
        s.topColor = *color;
    if (std::optional<int32_t> color = t.Color("bottom_color"))
        s.bottomColor = *color;
    s.monoColor = s.topColor == s.bottomColor;

    if (std::optional<std::string> name = t.Text("picture", false)) {
        if (std::optional<std::filesystem::path> path = t.SourceFile("picture", *name)) {
            if (std::optional<std::string> bmp = reader.ReadFile(t, "picture", *path)) {
                // The installer draws a packed bitmap with the 12- or 40-byte header only.
                uint32_t headerSize =
                    bmp->size() >= 18 ? LoadLittleEndian32(reinterpret_cast<const uint8_t*>(bmp->data()) + 14) : 0;
                if (bmp->size() < 14 + 13 || bmp->compare(0, 2, "BM") != 0)
                    t.Error("picture", Quote(*name) + " is not a BMP file");
                else if (headerSize != 12 && headerSize != 40)
                    t.Error("picture", Quote(*name) + " has a " + std::to_string(headerSize) +
                                           "-byte bitmap header; the installer draws only the 12- and 40-byte "
                                           "forms (save it as a Windows 3.x BMP)");
                else
                    s.backgroundPicture = ToString(bmp->substr(14));
            }
        }
    }
    s.bitmapSize = s.backgroundPicture.IsEmpty() ? 0 : kMaxBitmapSize;
    if (std::optional<int64_t> size = t.Integer("picture_size", 0, kMaxBitmapSize))
        s.bitmapSize = static_cast<int32_t>(*size);
    t.Finish();
}
