// The French string table (Français), in the vous form of Windows itself.
#include "builder/strings/DefaultTexts.h"
#include <iterator>

namespace {

// Each entry pairs a message number with its French text. Numbers rise from 0 to 71 with 60 left
// out, so position and number part ways after 59: kFrench[60] holds message 61, and a lookup has
// to match the number field rather than index the array. The printf-style markers keep the order
// the other shipped tables use, as in 19 (%s, %c, %s) and 26 (%d, %c). Each \r\n is a Windows line
// break, and adjacent literals, as in 10, 13 and 59, join into a single text.
const DefaultText kFrench[] = {
    { 0, "<product>" },
    { 1, "Ce programme va installer <product> sur votre ordinateur.\r\n\r\nVoulez-vous continuer ?" },
    { 2, "<product> est déjà installé" },
    { 3, "<product> est déjà installé dans ce dossier :" },
    { 4, "La même version de <product> est déjà installée dans ce dossier :" },
    { 5, "Une version plus ancienne de <product> est installée dans ce dossier :" },
    { 6, "Une version plus récente de <product> est installée dans ce dossier :" },
    { 7, "Voulez-vous installer à nouveau <product> dans ce dossier ?" },
    { 8, "Préparation de l'installation..." },
    { 9, "<product> est déjà installé sur cet ordinateur. Désinstallez-le avant de l'installer à nouveau." },
    { 10, "Certains éléments de <product> n'ont pas pu être supprimés :\r\n\r\n%s\r\n"
          "Vous pouvez les supprimer vous-même, ou relancer le programme de désinstallation après avoir redémarré "
          "Windows." },
    { 11, "Choisissez le dossier dans lequel installer <product> :" },
    { 12, "<product> nécessite %s, qui n'est pas installé sur cet ordinateur. Installez-le d'abord." },
    { 13, "Ce programme d'installation est endommagé.  Cela provient généralement d'un téléchargement défectueux, mais "
          "peut aussi être dû à un virus présent sur votre ordinateur.  L'installation ne peut pas continuer.\r\n\r\n"
          "Supprimez le programme d'installation endommagé (pour qu'il ne soit pas réutilisé depuis un cache), puis "
          "téléchargez-le à nouveau.  Si le problème persiste, recherchez la présence de virus sur votre système.\r\n\r\n"
          "Code d'erreur : %d" },
    { 14, "Ce nom de dossier n'est pas valide :" },
    { 15, "Désinstallation de <product>" },
    { 16, "Le lecteur %c: n'est pas prêt. Insérez un disque ou choisissez un autre lecteur." },
    { 17, "<product> ne peut pas être installé à la racine d'un lecteur. Choisissez un dossier à l'intérieur." },
    { 18, "<product> ne peut pas être installé directement dans %s. Choisissez un dossier à l'intérieur." },
    { 19, "<product> nécessite %s d'espace disque sur le lecteur %c:, mais seulement %s sont disponibles.\r\n\r\n"
          "Voulez-vous l'installer quand même ?" },
    { 20, "<product>" },
    { 21, "Erreur" },
    { 22, "Le dossier %s existe déjà.\r\n\r\nVoulez-vous y installer <product> ?" },
    { 23, "Le dossier %s n'existe pas.\r\n\r\nVoulez-vous le créer ?" },
    { 24, "Dossier d'installation" },
    { 25, "Impossible de créer le dossier" },
    { 26, "Insérez le disque %d dans le lecteur %c: et cliquez sur OK." },
    { 27, "Insérer un disque" },
    { 28, "Voulez-vous vraiment arrêter l'installation de <product> ?" },
    { 29, "Décompression des fichiers..." },
    { 30, "Le disque présent dans le lecteur n'est pas le bon, ou il ne peut pas être lu." },
    { 31, "Impossible de créer le fichier" },
    { 32, "Création des raccourcis et des entrées du Registre..." },
    { 33, "Désinstaller <product>" },
    { 34, "<product> a été supprimé de votre ordinateur." },
    { 35, "Supprimer le fichier partagé ?" },
    { 36, "Enregistrement des informations de désinstallation..." },
    { 37, "Windows doit être redémarré pour terminer l'installation de <product>.\r\n\r\n"
          "Voulez-vous redémarrer maintenant ?" },
    { 38, "%s" },
    { 39, "Installation de <product>..." },
    { 40, "Certains éléments de <product> n'ont pas pu être installés. Les détails figurent dans le journal :\r\n%s\r\n\r\n"
          "Voulez-vous afficher le journal maintenant ?" },
    { 41, "Erreurs d'installation" },
    { 42, "<product> a été installé avec succès." },
    { 43, "Installation terminée" },
    { 44, "Contrat de licence" },
    { 45, "J'accepte" },
    { 46, "Je refuse" },
    { 47, "Veuillez lire le contrat de licence suivant. Vous devez l'accepter pour installer <product>." },
    { 48, "OK" },
    { 49, "Annuler" },
    { 50, "Lisez-moi" },
    { 51, "Veuillez lire les informations suivantes sur <product> :" },
    { 52, "Parcourir..." },
    { 53, "Voulez-vous supprimer <product> et tous ses composants de votre ordinateur ?" },
    { 54, "Installation de <product>" },
    { 55, "Désinstallation de <product>" },
    { 56, "Voulez-vous supprimer la police %s ?" },
    { 57, "Supprimer la police ?" },
    { 58, "Impossible de supprimer le fichier" },
    { 59, "Le fichier partagé\r\n%s\r\nn'est plus utilisé par aucun programme. Voulez-vous le supprimer ?\r\n\r\n"
          "En cas de doute, répondez Non." },
    { 61, "<product> ne peut pas être installé sous %s." },
    { 62, "Vérification des fichiers..." },
    { 63, "" },
    { 64, "" },
    { 65, "Installation de <product>" },
    { 66, "<product> ne peut pas être installé dans un dossier réseau. Choisissez un dossier sur un lecteur local." },
    { 67, "Suppression des polices..." },
    { 68, "Mise à jour des informations de désinstallation..." },
    { 69, "Suppression des entrées du Registre..." },
    { 70, "Suppression des associations de fichiers..." },
    { 71, "Suppression de <product>..." },
};

}

// Hands out the table itself, not a copy: kFrench has static storage, so the pointer stays valid
// for the whole run and the texts are const. The <product> marker is kept untranslated in every
// entry. Several numbers share one text, such as 0 and 20, 15 and 55, or 54 and 65, so editing one
// of them leaves its twin as it was. Accented letters such as é take more than one byte in UTF-8,
// so a text's byte length here exceeds its count of characters.
DefaultTexts FrenchTexts()
{
    // std::size takes the count from the initializer at compile time, so adding or dropping an
    // entry changes it with no other edit. Here it is 71: numbers 0 to 59 give 60 entries and 61
    // to 71 add 11 more. A number missing from the table, such as 60, has no entry at all rather
    // than an empty text.
    return { kFrench, std::size(kFrench) };
}
