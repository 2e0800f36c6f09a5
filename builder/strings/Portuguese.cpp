// The Portuguese string table (Português, as written in Portugal).
#include "builder/strings/DefaultTexts.h"
#include <iterator>

namespace {

// Each entry pairs a message number with its Portuguese text. Numbers go from 0 to 71 and skip 60,
// so past 59 the index trails the number by one: kPortuguese[60] holds message 61, and lookups
// have to use the number field. The printf-style markers follow the order of the other shipped
// tables, %s, %c, %s in 19 and %d, %c in 26. Each \r\n is a Windows line break, and adjacent
// literals, as in 10, 13 and 40, form a single text.
const DefaultText kPortuguese[] = {
    { 0, "<product>" },
    { 1, "Este programa vai instalar <product> no computador.\r\n\r\nPretende continuar?" },
    { 2, "<product> já está instalado" },
    { 3, "<product> já está instalado nesta pasta:" },
    { 4, "A mesma versão de <product> já está instalada nesta pasta:" },
    { 5, "Está instalada nesta pasta uma versão anterior de <product>:" },
    { 6, "Está instalada nesta pasta uma versão mais recente de <product>:" },
    { 7, "Pretende instalar novamente <product> nesta pasta?" },
    { 8, "A preparar a instalação..." },
    { 9, "<product> já está instalado neste computador. Remova-o antes de o instalar novamente." },
    { 10, "Não foi possível remover algumas partes de <product>:\r\n\r\n%s\r\n"
          "Pode removê-las manualmente ou executar novamente o desinstalador depois de reiniciar o Windows." },
    { 11, "Escolha a pasta onde pretende instalar <product>:" },
    { 12, "<product> necessita de %s, que não está instalado neste computador. Instale-o primeiro." },
    { 13, "Este programa de instalação está danificado.  Normalmente, isto deve-se a uma transferência com erros, mas "
          "também pode ser causado por um vírus no computador.  A instalação não pode continuar.\r\n\r\n"
          "Elimine o programa de instalação danificado (para que não seja reutilizado a partir de uma cache) e "
          "transfira-o novamente.  Se o problema persistir, verifique se existem vírus no sistema.\r\n\r\n"
          "Código de erro: %d" },
    { 14, "Este nome de pasta não é válido:" },
    { 15, "Desinstalação de <product>" },
    { 16, "A unidade %c: não está pronta. Introduza um disco ou escolha outra unidade." },
    { 17, "<product> não pode ser instalado na pasta raiz de uma unidade. Escolha uma pasta dentro dela." },
    { 18, "<product> não pode ser instalado diretamente em %s. Escolha uma pasta dentro dela." },
    { 19, "<product> necessita de %s de espaço em disco na unidade %c:, mas só estão livres %s.\r\n\r\n"
          "Pretende instalar mesmo assim?" },
    { 20, "<product>" },
    { 21, "Erro" },
    { 22, "A pasta %s já existe.\r\n\r\nPretende instalar <product> nesta pasta?" },
    { 23, "A pasta %s não existe.\r\n\r\nPretende criá-la?" },
    { 24, "Pasta de instalação" },
    { 25, "Não foi possível criar a pasta" },
    { 26, "Introduza o disco %d na unidade %c: e clique em OK." },
    { 27, "Introduzir disco" },
    { 28, "Pretende mesmo interromper a instalação de <product>?" },
    { 29, "A descomprimir os ficheiros..." },
    { 30, "O disco na unidade não é o correto, ou não pode ser lido." },
    { 31, "Não foi possível criar o ficheiro" },
    { 32, "A criar atalhos e entradas de registo..." },
    { 33, "Desinstalar <product>" },
    { 34, "<product> foi removido do computador." },
    { 35, "Remover ficheiro partilhado?" },
    { 36, "A guardar as informações de desinstalação..." },
    { 37, "É necessário reiniciar o Windows para concluir a instalação de <product>.\r\n\r\n"
          "Pretende reiniciar agora?" },
    { 38, "%s" },
    { 39, "A instalar <product>..." },
    { 40, "Não foi possível instalar algumas partes de <product>. Os detalhes estão no ficheiro de "
          "registo:\r\n%s\r\n\r\nPretende ver o ficheiro de registo agora?" },
    { 41, "Erros de instalação" },
    { 42, "<product> foi instalado com êxito." },
    { 43, "Instalação concluída" },
    { 44, "Contrato de licença" },
    { 45, "Aceito" },
    { 46, "Não aceito" },
    { 47, "Leia o seguinte contrato de licença. Tem de o aceitar para instalar <product>." },
    { 48, "OK" },
    { 49, "Cancelar" },
    { 50, "Leia-me" },
    { 51, "Leia as seguintes informações sobre <product>:" },
    { 52, "Procurar..." },
    { 53, "Pretende remover <product> e todos os seus componentes do computador?" },
    { 54, "Instalação de <product>" },
    { 55, "Desinstalação de <product>" },
    { 56, "Pretende remover o tipo de letra %s?" },
    { 57, "Remover tipo de letra?" },
    { 58, "Não foi possível remover o ficheiro" },
    { 59, "O ficheiro partilhado\r\n%s\r\njá não é utilizado por nenhum programa. Pretende removê-lo?\r\n\r\n"
          "Se não tiver a certeza, responda Não." },
    { 61, "<product> não pode ser instalado no %s." },
    { 62, "A verificar os ficheiros..." },
    { 63, "" },
    { 64, "" },
    { 65, "Instalação de <product>" },
    { 66, "<product> não pode ser instalado numa pasta de rede. Escolha uma pasta numa unidade local." },
    { 67, "A remover tipos de letra..." },
    { 68, "A atualizar as informações de desinstalação..." },
    { 69, "A remover entradas de registo..." },
    { 70, "A remover associações de ficheiros..." },
    { 71, "A remover <product>..." },
};

}

// Returns the table itself, not a copy; kPortuguese has static storage and const texts, so the
// pointer stays valid for the program's whole run. <product> is kept as it is in every entry.
// Numbers 0 and 20, 15 and 55, and 54 and 65 share texts, and each can be edited alone. Letters
// such as ã, ç or ê are two bytes in UTF-8, so byte and character counts differ.
DefaultTexts PortugueseTexts()
{
    // std::size takes the count from the initializer at compile time, so it follows any entry
    // added or removed. Here it is 71: 60 entries for 0 to 59 and 11 for 61 to 71, with no entry
    // at all for 60.
    return { kPortuguese, std::size(kPortuguese) };
}
