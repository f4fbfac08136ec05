#pragma once
#include <StormLib.h>

#include <string>

// The archive library takes an archive's header on trust: before it reads
// the tables it allocates for the sizes the header gives (an 11 KB file can
// make it take gigabytes), a sector size shift of 23 or more gives sectors
// of 0 bytes that it divides by, and one of 22 a buffer of 2 GiB for every
// entry it reads. These checks run before it opens
// an archive; the checks of single entries run when an entry is first read
// (CEntryCheck).
namespace ArchiveCheck {

// Looks at the header the library will use when it opens an archive as the
// original format (the first "MPQ\x1A" with a header size of at least 32 at
// a multiple of 512 bytes within the first 128 MiB): both its tables must
// be able to lie in the file and its sectors must be of 512 bytes to 32 MiB.
bool HeaderIsSafe(const std::string& path);

// The flags to open an archive with. The archive library asserts on damaged
// tables of the newer formats, which aborts the program, so archives are read
// as the original format; that reads every archive below 4 GiB the same, as
// the newer formats keep the original tables. Only an archive larger than
// that needs its 64-bit positions, and is read in its own format. The list
// file and "(attributes)" are never read while opening.
DWORD OpenFlags(const std::string& path);

// Why an archive the library would not take is cut short: its header's
// tables reach past the end of the file (a copy or download that stopped).
// Empty when that is not so.
std::string CutShort(const std::string& path);

} // namespace ArchiveCheck
