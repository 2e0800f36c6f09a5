// [[uninstall_values]]: extra values of the product's Uninstall entry.
#include "builder/ByteText.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "payload/PayloadLayout.h"

void ReadUninstallValuesList(ManifestReader& reader, const toml::table& root)
{
    int line = 0;
    const toml::array* list = reader.ArrayOfTables(root, "uninstall_values", line);
    if (!list)
        return;
    if (static_cast<int>(list->size()) > kMaxRecords) {
        reader.Error(line, "", "[[uninstall_values]]", std::to_string(list->size()) + " values; a package holds at most " +
                                                    std::to_string(kMaxRecords));
        return;
    }
    int index = 0;
    for (const toml::node& node : *list) {
        ++index;
        TableReader t(reader, node.as_table(), "[[uninstall_values]] #" + std::to_string(index),
                      static_cast<int>(node.source().begin.line));
        UninstallData record;
        std::optional<std::string> name = t.Text("name");
        if (!name || name->empty())
            t.Error(name ? "name" : nullptr, name ? "must not be empty" : "name: missing");
        else
            record.name = ToString(*name);
        record.type = static_cast<uint8_t>(t.Name("type", UninstallValueTypeNames(), "value type").value_or(1));
        if (record.type == 4) {
            if (std::optional<int64_t> number = t.Integer("value", INT32_MIN, UINT32_MAX))
                record.value = String(*number);
            else if (!t.Node("value"))
                t.Error(nullptr, "value: missing");
        } else if (std::optional<std::string> value = t.Text("value")) {
            record.value = ToString(*value);
        } else if (!t.Node("value")) {
            t.Error(nullptr, "value: missing");
        }
        t.Finish();
        reader.Result().settings.uninstallData.Append(record);
    }
}
