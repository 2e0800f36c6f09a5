// The German string table (Deutsch), in the formal address ("Sie") of Windows itself.
#include "builder/strings/DefaultTexts.h"
#include <iterator>

namespace {

// Each entry pairs a message number with its German text. Numbers run from 0 to 71 with 60
// missing, so from message 61 on the array index is one lower than the number: kGerman[60] holds
// message 61, and a lookup has to compare the number field rather than index directly. The
// printf-style markers appear in the same order as in the other shipped tables, for instance %s,
// %c, %s in 19 and %d, %c in 26. Each \r\n is a Windows line break, and adjacent literals, as in
// 10, 13 and 66, are joined into one text.
const DefaultText kGerman[] = {
    { 0, "<product>" },
    { 1, "Dieses Programm installiert <product> auf Ihrem Computer.\r\n\r\nMöchten Sie fortfahren?" },
    { 2, "<product> ist bereits installiert" },
    { 3, "<product> ist bereits in diesem Ordner installiert:" },
    { 4, "Dieselbe Version von <product> ist bereits in diesem Ordner installiert:" },
    { 5, "Eine ältere Version von <product> ist in diesem Ordner installiert:" },
    { 6, "Eine neuere Version von <product> ist in diesem Ordner installiert:" },
    { 7, "Möchten Sie <product> erneut in diesen Ordner installieren?" },
    { 8, "Installation wird vorbereitet..." },
    { 9, "<product> ist bereits auf diesem Computer installiert. Entfernen Sie es, bevor Sie es erneut installieren." },
    { 10, "Einige Teile von <product> konnten nicht entfernt werden:\r\n\r\n%s\r\n"
          "Sie können sie selbst entfernen oder das Deinstallationsprogramm nach einem Neustart von Windows erneut "
          "ausführen." },
    { 11, "Wählen Sie den Ordner, in den <product> installiert werden soll:" },
    { 12, "<product> benötigt %s, das auf diesem Computer nicht installiert ist. Installieren Sie es zuerst." },
    { 13, "Dieses Installationsprogramm ist beschädigt.  Meist liegt das an einem fehlerhaften Download, es kann aber "
          "auch von einem Virus auf Ihrem Computer verursacht werden.  Die Installation kann nicht fortgesetzt "
          "werden.\r\n\r\nLöschen Sie das beschädigte Installationsprogramm (damit es nicht aus einem Zwischenspeicher "
          "erneut verwendet wird) und laden Sie es erneut herunter.  Wenn das Problem bestehen bleibt, prüfen Sie Ihr "
          "System auf Viren.\r\n\r\nFehlercode: %d" },
    { 14, "Dies ist kein gültiger Ordnername:" },
    { 15, "Deinstallation von <product>" },
    { 16, "Laufwerk %c: ist nicht bereit. Legen Sie einen Datenträger ein, oder wählen Sie ein anderes Laufwerk." },
    { 17, "<product> kann nicht im Stammordner eines Laufwerks installiert werden. Wählen Sie einen Ordner darin." },
    { 18, "<product> kann nicht direkt in %s installiert werden. Wählen Sie einen Ordner darin." },
    { 19, "<product> benötigt %s Speicherplatz auf Laufwerk %c:, es sind aber nur %s frei.\r\n\r\n"
          "Möchten Sie trotzdem installieren?" },
    { 20, "<product>" },
    { 21, "Fehler" },
    { 22, "Der Ordner %s ist bereits vorhanden.\r\n\r\nMöchten Sie <product> in diesen Ordner installieren?" },
    { 23, "Der Ordner %s ist nicht vorhanden.\r\n\r\nMöchten Sie ihn erstellen?" },
    { 24, "Installationsordner" },
    { 25, "Fehler beim Erstellen des Ordners" },
    { 26, "Legen Sie Datenträger %d in Laufwerk %c: ein, und klicken Sie auf OK." },
    { 27, "Datenträger einlegen" },
    { 28, "Möchten Sie die Installation von <product> wirklich abbrechen?" },
    { 29, "Dateien werden entpackt..." },
    { 30, "Der Datenträger im Laufwerk ist nicht der richtige, oder er kann nicht gelesen werden." },
    { 31, "Fehler beim Erstellen der Datei" },
    { 32, "Verknüpfungen und Registrierungseinträge werden erstellt..." },
    { 33, "<product> deinstallieren" },
    { 34, "<product> wurde von Ihrem Computer entfernt." },
    { 35, "Gemeinsam genutzte Datei entfernen?" },
    { 36, "Deinstallationsinformationen werden gespeichert..." },
    { 37, "Windows muss neu gestartet werden, um die Installation von <product> abzuschließen.\r\n\r\n"
          "Möchten Sie jetzt neu starten?" },
    { 38, "%s" },
    { 39, "<product> wird installiert..." },
    { 40, "Einige Teile von <product> konnten nicht installiert werden. Einzelheiten stehen im Protokoll:\r\n%s\r\n\r\n"
          "Möchten Sie das Protokoll jetzt anzeigen?" },
    { 41, "Fehler bei der Installation" },
    { 42, "<product> wurde erfolgreich installiert." },
    { 43, "Installation abgeschlossen" },
    { 44, "Lizenzvereinbarung" },
    { 45, "Ich stimme zu" },
    { 46, "Ich lehne ab" },
    { 47, "Bitte lesen Sie die folgende Lizenzvereinbarung. Sie müssen ihr zustimmen, um <product> zu installieren." },
    { 48, "OK" },
    { 49, "Abbrechen" },
    { 50, "Liesmich" },
    { 51, "Bitte lesen Sie die folgenden Informationen zu <product>:" },
    { 52, "Durchsuchen..." },
    { 53, "Möchten Sie <product> und alle zugehörigen Komponenten von Ihrem Computer entfernen?" },
    { 54, "Installation von <product>" },
    { 55, "Deinstallation von <product>" },
    { 56, "Möchten Sie die Schriftart %s entfernen?" },
    { 57, "Schriftart entfernen?" },
    { 58, "Fehler beim Entfernen der Datei" },
    { 59, "Die gemeinsam genutzte Datei\r\n%s\r\nwird von keinem Programm mehr verwendet. Möchten Sie sie "
          "entfernen?\r\n\r\nWenn Sie nicht sicher sind, antworten Sie mit Nein." },
    { 61, "<product> kann nicht unter %s installiert werden." },
    { 62, "Dateien werden überprüft..." },
    { 63, "" },
    { 64, "" },
    { 65, "Installation von <product>" },
    { 66, "<product> kann nicht in einem Netzwerkordner installiert werden. Wählen Sie einen Ordner auf einem lokalen "
          "Laufwerk." },
    { 67, "Schriftarten werden entfernt..." },
    { 68, "Deinstallationsinformationen werden aktualisiert..." },
    { 69, "Registrierungseinträge werden entfernt..." },
    { 70, "Dateizuordnungen werden entfernt..." },
    { 71, "<product> wird entfernt..." },
};

}

// Returns the table itself rather than a copy; kGerman has static storage and const texts, so the
// pointer stays valid for the program's whole run. The <product> marker stays untranslated in
// every entry. Some numbers carry identical texts, such as 0 and 20, 15 and 55, or 54 and 65, so
// changing one of them does not change the other. Umlauts and ß are two bytes each in UTF-8, so in
// 37, for example, the byte length of the text is larger than its character count.
DefaultTexts GermanTexts()
{
    // The count comes from std::size on the initializer at compile time, so adding or removing an
    // entry needs no second edit. It is 71 here: 60 entries for numbers 0 to 59 and 11 for 61 to
    // 71. Message 60 has no entry at all, which is not the same as an entry with an empty text.
    return { kGerman, std::size(kGerman) };
}
