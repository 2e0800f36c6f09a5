// The Italian string table (Italiano), in the impersonal style of Windows itself
// ("Scegliere la cartella...").
#include "builder/strings/DefaultTexts.h"
#include <iterator>

namespace {

// Each entry pairs a message number with its Italian text. Numbers run from 0 to 71 without 60, so
// from 61 on the index sits one below the number: kItalian[60] is message 61, and a lookup must
// match the number field. The printf-style markers keep the order used by the other shipped
// tables, %s, %c, %s in 19 and %d, %c in 26. Each \r\n is a Windows line break, and adjacent
// literals, as in 10, 13 and 17, become one text. Elided articles such as dell' need no escaping
// inside a C string.
const DefaultText kItalian[] = {
    { 0, "<product>" },
    { 1, "Questo programma installerà <product> nel computer.\r\n\r\nContinuare?" },
    { 2, "<product> è già installato" },
    { 3, "<product> è già installato in questa cartella:" },
    { 4, "La stessa versione di <product> è già installata in questa cartella:" },
    { 5, "In questa cartella è installata una versione precedente di <product>:" },
    { 6, "In questa cartella è installata una versione più recente di <product>:" },
    { 7, "Installare di nuovo <product> in questa cartella?" },
    { 8, "Preparazione dell'installazione in corso..." },
    { 9, "<product> è già installato nel computer. Disinstallarlo prima di installarlo di nuovo." },
    { 10, "Non è stato possibile rimuovere alcune parti di <product>:\r\n\r\n%s\r\n"
          "È possibile rimuoverle manualmente oppure eseguire di nuovo il programma di disinstallazione dopo aver "
          "riavviato Windows." },
    { 11, "Scegliere la cartella in cui installare <product>:" },
    { 12, "<product> richiede %s, che non è installato nel computer. Installarlo prima di continuare." },
    { 13, "Questo programma di installazione è danneggiato.  Di solito la causa è un download non riuscito, ma può "
          "trattarsi anche di un virus presente nel computer.  Impossibile proseguire l'installazione.\r\n\r\n"
          "Eliminare il programma di installazione danneggiato (per evitare che venga riutilizzato da una cache), "
          "quindi scaricarlo di nuovo.  Se il problema persiste, verificare che nel sistema non siano presenti "
          "virus.\r\n\r\nCodice di errore: %d" },
    { 14, "Nome di cartella non valido:" },
    { 15, "Disinstallazione di <product>" },
    { 16, "L'unità %c: non è pronta. Inserire un disco o scegliere un'altra unità." },
    { 17, "<product> non può essere installato nella cartella principale di un'unità. Scegliere una cartella al suo "
          "interno." },
    { 18, "<product> non può essere installato direttamente in %s. Scegliere una cartella al suo interno." },
    { 19, "<product> richiede %s di spazio su disco nell'unità %c:, ma sono disponibili solo %s.\r\n\r\n"
          "Installare comunque?" },
    { 20, "<product>" },
    { 21, "Errore" },
    { 22, "La cartella %s esiste già.\r\n\r\nInstallare <product> in questa cartella?" },
    { 23, "La cartella %s non esiste.\r\n\r\nCrearla?" },
    { 24, "Cartella di installazione" },
    { 25, "Impossibile creare la cartella" },
    { 26, "Inserire il disco %d nell'unità %c: e fare clic su OK." },
    { 27, "Inserimento disco" },
    { 28, "Interrompere l'installazione di <product>?" },
    { 29, "Decompressione dei file in corso..." },
    { 30, "Il disco nell'unità non è quello corretto, oppure non può essere letto." },
    { 31, "Impossibile creare il file" },
    { 32, "Creazione dei collegamenti e delle voci del Registro di sistema in corso..." },
    { 33, "Disinstalla <product>" },
    { 34, "<product> è stato rimosso dal computer." },
    { 35, "Rimuovere il file condiviso?" },
    { 36, "Salvataggio delle informazioni di disinstallazione in corso..." },
    { 37, "Per completare l'installazione di <product> è necessario riavviare Windows.\r\n\r\nRiavviare ora?" },
    { 38, "%s" },
    { 39, "Installazione di <product> in corso..." },
    { 40, "Non è stato possibile installare alcune parti di <product>. I dettagli sono riportati nel file di "
          "log:\r\n%s\r\n\r\nVisualizzare il file di log ora?" },
    { 41, "Errori di installazione" },
    { 42, "Installazione di <product> completata." },
    { 43, "Installazione completata" },
    { 44, "Contratto di licenza" },
    { 45, "Accetto" },
    { 46, "Non accetto" },
    { 47, "Leggere il seguente contratto di licenza. Per installare <product> è necessario accettarlo." },
    { 48, "OK" },
    { 49, "Annulla" },
    { 50, "Leggimi" },
    { 51, "Leggere le seguenti informazioni su <product>:" },
    { 52, "Sfoglia..." },
    { 53, "Rimuovere <product> e tutti i relativi componenti dal computer?" },
    { 54, "Installazione di <product>" },
    { 55, "Disinstallazione di <product>" },
    { 56, "Rimuovere il tipo di carattere %s?" },
    { 57, "Rimuovere il tipo di carattere?" },
    { 58, "Impossibile rimuovere il file" },
    { 59, "Il file condiviso\r\n%s\r\nnon è più utilizzato da alcun programma. Rimuoverlo?\r\n\r\n"
          "In caso di dubbio, rispondere No." },
    { 61, "<product> non può essere installato in %s." },
    { 62, "Verifica dei file in corso..." },
    { 63, "" },
    { 64, "" },
    { 65, "Installazione di <product>" },
    { 66, "<product> non può essere installato in una cartella di rete. Scegliere una cartella su un'unità locale." },
    { 67, "Rimozione dei tipi di carattere in corso..." },
    { 68, "Aggiornamento delle informazioni di disinstallazione in corso..." },
    { 69, "Rimozione delle voci del Registro di sistema in corso..." },
    { 70, "Rimozione delle associazioni dei file in corso..." },
    { 71, "Rimozione di <product> in corso..." },
};

}

// Gives back the table itself, not a copy: kItalian has static storage and const texts, so the
// pointer holds for the program's whole run. <product> is left untranslated in every entry. Pairs
// such as 0 and 20, 15 and 55, or 54 and 65 carry the same text, so editing one does not touch the
// other. Accented letters such as è or à are two bytes each in UTF-8, so a text's byte length
// exceeds its character count.
DefaultTexts ItalianTexts()
{
    // std::size fixes the count from the initializer at compile time, so an added or removed entry
    // needs no other change. It comes to 71: 60 entries for 0 to 59 plus 11 for 61 to 71. Message
    // 60 is absent altogether rather than present with an empty text.
    return { kItalian, std::size(kItalian) };
}
