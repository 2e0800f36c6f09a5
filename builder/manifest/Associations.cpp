// [[associations]]: the file types the package registers.
#include "builder/ByteText.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "payload/PayloadLayout.h"

// Reads each [[associations]] table into a FileAssociation and appends it to the settings'
// associations, in manifest order. If the list is longer than kMaxRecords, it is reported once and
// none of its entries are read.
void ReadAssociationsList(ManifestReader& reader, const toml::table& root)
{
    int line = 0;
    const toml::array* list = reader.ArrayOfTables(root, "associations", line);
    if (!list)
        return;
    if (static_cast<int>(list->size()) > kMaxRecords) {
        reader.Error(line, "", "[[associations]]", std::to_string(list->size()) + " associations; a package holds at most " +
                                                std::to_string(kMaxRecords));
        return;
    }
    // The languages are read from these settings, so if they are still empty when this runs, every
    // association that names a language is reported.
    const Settings& s = reader.Result().settings;
    int index = 0;
    for (const toml::node& node : *list) {
        ++index;
        // Entries are numbered from 1, so the third table is reported as "[[associations]] #3".
        TableReader t(reader, node.as_table(), "[[associations]] #" + std::to_string(index),
                      static_cast<int>(node.source().begin.line));
        FileAssociation a;
        // If a required key is absent, it is reported without a key, as "extension: missing". If
        // it is present but empty, it is reported at its own key.
        struct Field {
            const char* key;
            String* text;
            bool required;
        } fields[] = {
            { "extension", &a.extension, true }, { "type", &a.typeName, false },   { "description", &a.description, false },
            { "verb", &a.verb, true },           { "caption", &a.verbCaption, false }, { "command", &a.command, true },
            { "language", &a.language, false },  { "icon", &a.icon, false },
        };
        for (const Field& field : fields) {
            std::optional<std::string> text = t.Text(field.key);
            if (field.required && (!text || text->empty()))
                t.Error(text ? field.key : nullptr,
                        text ? "must not be empty" : std::string(field.key) + ": missing");
            // An empty value is still stored, and the field simply stays empty.
            if (text)
                *field.text = ToString(*text);
        }
        if (!a.language.IsEmpty()) {
            bool known = false;
            // The association's language must equal one of the package's languages exactly.
            for (int32_t i = 0; i < s.languages.Count(); ++i)
                known = known || s.languages[i] == a.language;
            if (!known)
                t.Error("language", Quote(a.language.Text()) + " is not one of the package's languages");
        }
        // When default_verb is true, the flags are set to kAssociationDefaultVerb. When it is
        // false or absent, the flags stay as constructed.
        if (t.Bool("default_verb").value_or(false))
            a.flags = kAssociationDefaultVerb;
        t.Finish();
        reader.Result().settings.associations.Append(a);
    }
}
