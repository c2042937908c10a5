// Logic calling the operating system directly instead of through platform/.
#include <sys/stat.h>
#include <windows.h>
