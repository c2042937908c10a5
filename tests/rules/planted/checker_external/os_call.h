// Logic calling the operating system directly instead of through platform/.
#include <windows.h>
#include <sys/stat.h>
