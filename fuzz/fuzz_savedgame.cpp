// Feeds arbitrary bytes as the two saved files to the parsing a load does.
#include "rules/savedgame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte chooses where "rewimode.txt" ends and "console.txt" begins.
    if (size == 0)
        return 0;
    const size_t split = size > 1 ? data[0] % size : 0;
    const QByteArray rewimodeBytes(reinterpret_cast<const char *>(data) + 1, qsizetype(split));
    const QByteArray consoleBytes(reinterpret_cast<const char *>(data) + 1 + split, qsizetype(size - 1 - split));

    const Rewimode saved = parseRewimode(rewimodeBytes);
    const PegLine pegs = restoredPegs(saved.pegLine);
    for (char peg : pegs)
        if (peg != 'r' && peg != 'w' && peg != '-')
            __builtin_trap();

    const RowCodes codes = parseConsole(consoleBytes);
    for (int row = 1; row <= kRows; ++row)
        if (codes[row].size() > kCodeLength)
            __builtin_trap();
    const int last = lastPlayedRow(codes);
    if (last < 0 || last > kRows)
        __builtin_trap();

    // What a load replays and saves again must read back the same.
    const RowCodes again = parseConsole(formatConsole(codes));
    for (int row = 1; row <= kRows; ++row)
        if (again[row] != codes[row])
            __builtin_trap();
    if (parseRewimode(formatRewimode(pegs, saved.modes)).modes != saved.modes)
        __builtin_trap();
    return 0;
}
