#include <cstdio>
extern "C" const char *const ui_edition_name;

int main()
{
    std::printf("ui %s: the program is not built yet\n", ui_edition_name);
    return 0;
}
