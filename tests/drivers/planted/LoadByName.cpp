// Loads each library named on its command line by its bare name, as a program that does
// not guard its loads would, and prints "<name> 1" when it was loaded, "<name> 0" when
// not. The planting test's proof that its prefix takes a planted copy first.
#include <windows.h>
#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::printf("%s %d\n", argv[i], LoadLibraryA(argv[i]) != nullptr);
    return 0;
}
