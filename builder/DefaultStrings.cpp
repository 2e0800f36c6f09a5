#include "builder/DefaultStrings.h"
#include "builder/strings/DefaultTexts.h"
#include <algorithm>
#include <cstring>

namespace {

struct Message {
    int number;
    const char* name;      // the key a manifest may use instead of the number
    const char* arguments; // null: shown as it is
    const char* text;
};

// By number. Purpose in the comment; texts shown in boxes use \r\n between paragraphs.
const Message kEnglish[] = {
    // 0: title painted on the background window.
    { 0, "background_title", nullptr, "<product>" },
    // 1: the opening Yes/No question (caption 65).
    { 1, "opening_question", nullptr, "This will install <product> on your computer.\r\n\r\nDo you want to continue?" },
    // 2: caption of the reinstall question.
    { 2, "reinstall_caption", nullptr, "<product> Is Already Installed" },
    // 3-6: first line of the reinstall question: no comparison, same, older, newer version.
    { 3, "reinstall_installed", nullptr, "<product> is already installed in this folder:" },
    { 4, "reinstall_same_version", nullptr, "The same version of <product> is already installed in this folder:" },
    { 5, "reinstall_older_version", nullptr, "An older version of <product> is installed in this folder:" },
    { 6, "reinstall_newer_version", nullptr, "A newer version of <product> is installed in this folder:" },
    // 7: closing line of the reinstall question.
    { 7, "reinstall_question", nullptr, "Do you want to install <product> into this folder again?" },
    // 8: progress text of the first step.
    { 8, "progress_preparing", nullptr, "Preparing to install..." },
    // 9: the product may not be reinstalled.
    { 9, "reinstall_refused", nullptr, "<product> is already installed on this computer. Remove it before you install it again." },
    // 10: uninstall failed; formatted with the list of what could not be removed.
    { 10, "uninstall_incomplete", "s", "Some parts of <product> could not be removed:\r\n\r\n%s\r\n"
               "You can remove them yourself, or run the uninstaller again after restarting Windows." },
    // 11: label of the folder dialog and title of the folder browser.
    { 11, "folder_label", nullptr, "Choose the folder to install <product> in:" },
    // 12: the master product is missing; formatted with its name.
    { 12, "master_missing", "s", "<product> needs %s, which is not installed on this computer. Install it first." },
    // 13: the corrupt-installer message; formatted with the error code.
    { 13, "corrupt_installer", "d", "This installation program is corrupt.  This is usually caused by a faulty download, but it can "
               "also be caused by a virus on your computer.  The installation cannot proceed.\r\n\r\n"
               "Delete the corrupted installer (to prevent caching), then re-download it.  If the problem "
               "persists, check your system for viruses.\r\n\r\nError code: %d" },
    // 14: the chosen folder is not a valid path (the path follows on the next line).
    { 14, "folder_invalid", nullptr, "This is not a valid folder name:" },
    // 15: caption of the uninstaller's closing message.
    { 15, "uninstall_done_caption", nullptr, "<product> Uninstall" },
    // 16: the drive is not ready; formatted with the drive letter.
    { 16, "drive_not_ready", "c", "Drive %c: is not ready. Insert a disk or choose another drive." },
    // 17: a root folder was chosen.
    { 17, "folder_is_root", nullptr, "<product> cannot be installed into the root folder of a drive. Choose a folder below it." },
    // 18: the Program Files folder itself was chosen; formatted with its path.
    { 18, "folder_is_program_files", "s", "<product> cannot be installed directly into %s. Choose a folder below it." },
    // 19: low disk space; formatted with the space needed, the drive letter, the space free.
    { 19, "disk_space_low", "scs", "<product> needs %s of disk space on drive %c:, but only %s is free.\r\n\r\n"
                 "Do you want to install it anyway?" },
    // 20: caption of the disk space, cancel and restart questions and of the uninstall errors.
    { 20, "question_caption", nullptr, "<product>" },
    // 21: caption of error boxes.
    { 21, "error_caption", nullptr, "Error" },
    // 22, 23: the folder exists / will be created; formatted with the folder. 24: their
    // caption and the folder dialog's title.
    { 22, "folder_exists", "s", "The folder %s already exists.\r\n\r\nDo you want to install <product> into it?" },
    { 23, "folder_create", "s", "The folder %s does not exist.\r\n\r\nDo you want to create it?" },
    { 24, "folder_caption", nullptr, "Installation Folder" },
    // 25: a folder could not be created (the folder follows).
    { 25, "folder_create_failed", nullptr, "Unable to create the folder" },
    // 26: insert the next disk; formatted with the volume number and the drive letter.
    { 26, "insert_disk", "dc", "Please insert disk %d into drive %c: and click OK." },
    // 27: caption of that prompt.
    { 27, "insert_disk_caption", nullptr, "Insert Disk" },
    // 28: the cancel question (caption 20).
    { 28, "cancel_question", nullptr, "Do you really want to stop the installation of <product>?" },
    // 29: progress text while the file data is decompressed.
    { 29, "progress_unpacking", nullptr, "Unpacking files..." },
    // 30: put before the disk prompt when a volume was missing or wrong.
    { 30, "wrong_disk", nullptr, "The disk in the drive is not the right one, or it cannot be read." },
    // 31: a file or shortcut could not be created (its path follows).
    { 31, "file_create_failed", nullptr, "Unable to create the file" },
    // 32: progress text of the shortcut and registry step.
    { 32, "progress_shortcuts", nullptr, "Creating shortcuts and registry entries..." },
    // 33: the name of the uninstaller's shortcuts.
    { 33, "uninstaller_shortcut", nullptr, "Uninstall <product>" },
    // 34: the uninstaller's closing message (caption 15).
    { 34, "uninstall_done", nullptr, "<product> has been removed from your computer." },
    // 35: caption of the shared-file removal question.
    { 35, "shared_removal_caption", nullptr, "Remove Shared File?" },
    // 36: progress text while the uninstall record is saved.
    { 36, "progress_saving_uninstall", nullptr, "Saving the uninstall information..." },
    // 37: the restart question (caption 20).
    { 37, "restart_question", nullptr, "Windows must be restarted to finish the installation of <product>.\r\n\r\n"
                   "Do you want to restart now?" },
    // 38: a shortcut's name when the package gives none; formatted with the file name.
    { 38, "shortcut_name", "s", "%s" },
    // 39: label of the progress dialog while installing.
    { 39, "install_progress_label", nullptr, "Installing <product>..." },
    // 40: errors happened; formatted with the path of the install log. 41: its caption.
    { 40, "install_errors", "s", "Some parts of <product> could not be installed. The details are in the log:\r\n%s\r\n\r\n"
               "Do you want to see the log now?" },
    { 41, "install_errors_caption", nullptr, "Installation Errors" },
    // 42: success message. 43: its caption, also written into the log when all went well.
    { 42, "install_done", nullptr, "<product> has been installed successfully." },
    { 43, "install_done_caption", nullptr, "Installation Complete" },
    // 44-47: licence dialog: title, accept button, decline button, label.
    { 44, "license_title", nullptr, "Licence Agreement" },
    { 45, "license_accept", nullptr, "I Accept" },
    { 46, "license_decline", nullptr, "I Do Not Accept" },
    { 47, "license_label", nullptr, "Please read the following licence agreement. You must accept it to install <product>." },
    // 48, 49: OK and Cancel buttons.
    { 48, "ok_button", nullptr, "OK" },
    { 49, "cancel_button", nullptr, "Cancel" },
    // 50, 51: readme dialog: title, label.
    { 50, "readme_title", nullptr, "Read Me" },
    { 51, "readme_label", nullptr, "Please read the following information about <product>:" },
    // 52: the folder dialog's browse button.
    { 52, "browse_button", nullptr, "Browse..." },
    // 53: the uninstaller's confirmation (caption 55).
    { 53, "uninstall_question", nullptr, "Do you want to remove <product> and all of its components from your computer?" },
    // 54, 55: title of the progress dialog when installing / uninstalling.
    { 54, "install_progress_title", nullptr, "<product> Setup" },
    { 55, "uninstall_progress_title", nullptr, "<product> Uninstall" },
    // 56: remove a font?; formatted with its face name. 57: its caption.
    { 56, "font_removal_question", "s", "Do you want to remove the font %s?" },
    { 57, "font_removal_caption", nullptr, "Remove Font?" },
    // 58: a file could not be removed (its path follows).
    { 58, "file_remove_failed", nullptr, "Unable to remove the file" },
    // 59: remove a shared file no longer used?; formatted with its path (caption 35).
    { 59, "shared_removal_question", "s", "The shared file\r\n%s\r\nis no longer used by any program. Do you want to remove it?\r\n\r\n"
               "If you are not sure, answer No." },
    // 61: this Windows version is not supported; formatted with its name.
    { 61, "windows_version_refused", "s", "<product> cannot be installed on %s." },
    // 62: progress text while the file data is verified.
    { 62, "progress_verifying", nullptr, "Verifying files..." },
    // 63, 64: a licence and a readme text kept in the string table, shown before those of
    // the package when not empty. Empty unless the manifest gives one.
    { 63, "license_text", nullptr, "" },
    { 64, "readme_text", nullptr, "" },
    // 65: caption of the opening question.
    { 65, "opening_caption", nullptr, "<product> Setup" },
    // 66: network folders are not allowed.
    { 66, "folder_is_network", nullptr, "<product> cannot be installed into a network folder. Choose a folder on a local drive." },
    // 67-70: uninstall progress texts: fonts, uninstall record, registry entries, file types.
    { 67, "progress_removing_fonts", nullptr, "Removing fonts..." },
    { 68, "progress_updating_uninstall", nullptr, "Updating the uninstall information..." },
    { 69, "progress_removing_registry", nullptr, "Removing registry entries..." },
    { 70, "progress_removing_associations", nullptr, "Removing file associations..." },
    // 71: label of the progress dialog while uninstalling.
    { 71, "uninstall_progress_label", nullptr, "Removing <product>..." },
};

const Message* Find(int number)
{
    for (const Message& message : kEnglish) {
        if (message.number == number)
            return &message;
    }
    return nullptr;
}

bool SameName(const std::string& a, const char* b)
{
    return a.size() == strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return tolower(static_cast<unsigned char>(x)) == tolower(static_cast<unsigned char>(y));
           });
}

const char* EnglishText(int number)
{
    const Message* message = Find(number);
    return message ? message->text : nullptr;
}

template <DefaultTexts (*Table)()>
const char* TranslatedText(int number)
{
    DefaultTexts table = Table();
    for (size_t i = 0; i < table.count; ++i) {
        if (table.texts[i].number == number)
            return table.texts[i].text;
    }
    return nullptr;
}

}

const std::vector<MessageInfo>& Messages()
{
    static const std::vector<MessageInfo> list = [] {
        std::vector<MessageInfo> out;
        for (const Message& message : kEnglish)
            out.push_back({ message.number, message.name, message.arguments });
        return out;
    }();
    return list;
}

const MessageInfo* FindMessage(int number)
{
    for (const MessageInfo& message : Messages()) {
        if (message.number == number)
            return &message;
    }
    return nullptr;
}

const MessageInfo* FindMessageByName(const std::string& name)
{
    for (const MessageInfo& message : Messages()) {
        if (name == message.name)
            return &message;
    }
    return nullptr;
}

const char* DefaultEnglishString(int number)
{
    return EnglishText(number);
}

const char* MessageArguments(int number)
{
    const Message* message = Find(number);
    return message ? message->arguments : nullptr;
}

const std::vector<ShippedLanguage>& ShippedLanguages()
{
    static const std::vector<ShippedLanguage> list = {
        { "English", {}, EnglishText },
        { "Deutsch", { "German" }, TranslatedText<GermanTexts> },
        { "Français", { "Francais", "French" }, TranslatedText<FrenchTexts> },
        { "Español", { "Espanol", "Spanish" }, TranslatedText<SpanishTexts> },
        { "Italiano", { "Italian" }, TranslatedText<ItalianTexts> },
        { "Português", { "Portugues", "Portuguese" }, TranslatedText<PortugueseTexts> },
    };
    return list;
}

const ShippedLanguage* FindShippedLanguage(const std::string& name)
{
    for (const ShippedLanguage& language : ShippedLanguages()) {
        if (SameName(name, language.name))
            return &language;
        for (const char* alias : language.aliases) {
            if (SameName(name, alias))
                return &language;
        }
    }
    return nullptr;
}

std::string CheckMessageConversions(int number, const std::string& text)
{
    const char* expected = MessageArguments(number);
    if (!expected)
        return std::string();
    std::string list;
    for (const char* c = expected; *c; ++c)
        list += std::string(list.empty() ? "" : ", ") + "%" + *c;
    size_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        ++i;
        if (next == '%')
            continue;
        std::string what = next ? std::string("%") + next : std::string("%");
        if (!next || !strchr("sdc", next) || used >= strlen(expected) || expected[used] != next)
            return "\"" + what + "\" does not fit: message " + std::to_string(number) + " is formatted with " + list +
                   " (in that order, fewer is fine); write %% for a percent sign";
        ++used;
    }
    return std::string();
}
