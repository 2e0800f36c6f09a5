// The Spanish string table (Español, as written in Spain), in the usted form of Windows
// itself.
#include "builder/strings/DefaultTexts.h"
#include <iterator>

namespace {

// Each entry pairs a message number with its Spanish text. Numbers go from 0 to 71 without 60, so
// from 61 on the index is one lower than the number: kSpanish[60] holds message 61, and lookups
// must match the number field. The printf-style markers keep the order used in the other shipped
// tables, %s, %c, %s in 19 and %d, %c in 26. Message 26 names the button Aceptar, matching the
// text of 48, where the other tables say OK in both places.
const DefaultText kSpanish[] = {
    { 0, "<product>" },
    { 1, "Este programa instalará <product> en su equipo.\r\n\r\n¿Desea continuar?" },
    { 2, "<product> ya está instalado" },
    { 3, "<product> ya está instalado en esta carpeta:" },
    { 4, "La misma versión de <product> ya está instalada en esta carpeta:" },
    { 5, "Hay una versión anterior de <product> instalada en esta carpeta:" },
    { 6, "Hay una versión más reciente de <product> instalada en esta carpeta:" },
    { 7, "¿Desea volver a instalar <product> en esta carpeta?" },
    { 8, "Preparando la instalación..." },
    { 9, "<product> ya está instalado en este equipo. Desinstálelo antes de volver a instalarlo." },
    { 10, "No se pudieron quitar algunas partes de <product>:\r\n\r\n%s\r\n"
          "Puede quitarlas usted mismo o volver a ejecutar el desinstalador después de reiniciar Windows." },
    { 11, "Elija la carpeta en la que desea instalar <product>:" },
    { 12, "<product> necesita %s, que no está instalado en este equipo. Instálelo primero." },
    { 13, "Este programa de instalación está dañado.  Normalmente se debe a una descarga defectuosa, pero también "
          "puede deberse a un virus en su equipo.  La instalación no puede continuar.\r\n\r\n"
          "Elimine el programa de instalación dañado (para que no se vuelva a usar desde una caché) y descárguelo de "
          "nuevo.  Si el problema persiste, compruebe si hay virus en su sistema.\r\n\r\nCódigo de error: %d" },
    { 14, "Este nombre de carpeta no es válido:" },
    { 15, "Desinstalación de <product>" },
    { 16, "La unidad %c: no está preparada. Inserte un disco o elija otra unidad." },
    { 17, "<product> no se puede instalar en la carpeta raíz de una unidad. Elija una carpeta dentro de ella." },
    { 18, "<product> no se puede instalar directamente en %s. Elija una carpeta dentro de ella." },
    { 19, "<product> necesita %s de espacio en disco en la unidad %c:, pero solo hay %s libres.\r\n\r\n"
          "¿Desea instalarlo de todos modos?" },
    { 20, "<product>" },
    { 21, "Error" },
    { 22, "La carpeta %s ya existe.\r\n\r\n¿Desea instalar <product> en ella?" },
    { 23, "La carpeta %s no existe.\r\n\r\n¿Desea crearla?" },
    { 24, "Carpeta de instalación" },
    { 25, "No se pudo crear la carpeta" },
    { 26, "Inserte el disco %d en la unidad %c: y haga clic en Aceptar." },
    { 27, "Insertar disco" },
    { 28, "¿Realmente desea detener la instalación de <product>?" },
    { 29, "Descomprimiendo archivos..." },
    { 30, "El disco de la unidad no es el correcto, o no se puede leer." },
    { 31, "No se pudo crear el archivo" },
    { 32, "Creando accesos directos y entradas del Registro..." },
    { 33, "Desinstalar <product>" },
    { 34, "<product> se ha quitado de su equipo." },
    { 35, "¿Quitar archivo compartido?" },
    { 36, "Guardando la información de desinstalación..." },
    { 37, "Es necesario reiniciar Windows para completar la instalación de <product>.\r\n\r\n"
          "¿Desea reiniciar ahora?" },
    { 38, "%s" },
    { 39, "Instalando <product>..." },
    { 40, "No se pudieron instalar algunas partes de <product>. Los detalles están en el archivo de registro:\r\n%s\r\n\r\n"
          "¿Desea verlo ahora?" },
    { 41, "Errores de instalación" },
    { 42, "<product> se ha instalado correctamente." },
    { 43, "Instalación completada" },
    { 44, "Contrato de licencia" },
    { 45, "Acepto" },
    { 46, "No acepto" },
    { 47, "Lea el siguiente contrato de licencia. Debe aceptarlo para instalar <product>." },
    { 48, "Aceptar" },
    { 49, "Cancelar" },
    { 50, "Léame" },
    { 51, "Lea la siguiente información sobre <product>:" },
    { 52, "Examinar..." },
    { 53, "¿Desea quitar <product> y todos sus componentes de su equipo?" },
    { 54, "Instalación de <product>" },
    { 55, "Desinstalación de <product>" },
    { 56, "¿Desea quitar la fuente %s?" },
    { 57, "¿Quitar fuente?" },
    { 58, "No se pudo quitar el archivo" },
    { 59, "El archivo compartido\r\n%s\r\nya no lo usa ningún programa. ¿Desea quitarlo?\r\n\r\n"
          "Si no está seguro, responda No." },
    { 61, "<product> no se puede instalar en %s." },
    { 62, "Comprobando archivos..." },
    { 63, "" },
    { 64, "" },
    { 65, "Instalación de <product>" },
    { 66, "<product> no se puede instalar en una carpeta de red. Elija una carpeta en una unidad local." },
    { 67, "Quitando fuentes..." },
    { 68, "Actualizando la información de desinstalación..." },
    { 69, "Quitando entradas del Registro..." },
    { 70, "Quitando asociaciones de archivos..." },
    { 71, "Quitando <product>..." },
};

}

// Returns the table itself rather than a copy; kSpanish has static storage and const texts, so the
// pointer lasts for the whole run. <product> stays untranslated, and 0 and 20, 15 and 55, and 54
// and 65 share texts that can be edited separately. Each \r\n is a Windows line break, and
// adjacent literals, as in 10 and 13, join into one text. ¿ and accented letters take two bytes
// each in UTF-8.
DefaultTexts SpanishTexts()
{
    // std::size fixes the count at compile time from the initializer: 71 entries, 60 for 0 to 59
    // and 11 for 61 to 71, so adding or removing an entry needs no other edit.
    return { kSpanish, std::size(kSpanish) };
}
