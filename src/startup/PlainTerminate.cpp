// SPDX-License-Identifier: MIT
// The Windows program's default terminate handler: a plain abort. The one
// libstdc++ links in prints the exception's demangled type to a standard
// error that a program without a console does not have, and brings the
// demangler, about 48 KB of the executable. The program's own definition
// takes the place of libstdc++'s, which the static link then leaves out.
#include <cstdlib>
#include <exception>

void __gnu_cxx::__verbose_terminate_handler()
{
    std::abort();
}
