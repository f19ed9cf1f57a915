#include "rules/savedgame.h"

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QByteArray modeLine(const char *key, bool value)
{
    return QByteArray(key) + (value ? "=true" : "=false") + kLineEnd;
}

} // namespace

QByteArray formatRewimode(const PegLine &pegs, const ModeMarks &modes)
{
    QByteArray out(pegs.data(), pegs.size());
    out += kLineEnd;
    out += "[mode]" + kLineEnd;
    out += modeLine("Automatic", modes.automatic);
    out += modeLine("Computer Opponent", modes.computer);
    out += modeLine("CodeMaker", modes.codeMaker);
    out += modeLine("CodeBreaker", modes.codeBreaker);
    return out;
}

QByteArray formatConsole(const RowCodes &codes)
{
    QByteArray out;
    for (int row = 1; row <= kRows; ++row)
        out += codes[row] + kLineEnd;
    return out;
}

QByteArray textLine(const QByteArray &text, int n)
{
    qsizetype start = 0;
    // Steps over n - 1 line ends; running out of them means that line n does not exist.
    for (int i = 1; i < n; ++i) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            return {};
        start = end + 1;
    }
    if (start >= text.size())
        return {};
    qsizetype end = text.indexOf('\n', start);
    // A last line without LF runs to the end of the text and keeps a final CR, which is dropped
    // only before an LF.
    if (end < 0)
        end = text.size();
    else if (end > start && text.at(end - 1) == '\r')
        --end;
    return text.mid(start, end - start);
}

Rewimode parseRewimode(const QByteArray &bytes)
{
    Rewimode saved;
    saved.pegLine = textLine(bytes, 1);
    saved.modes.automatic = textLine(bytes, 3) == "Automatic=true";
    saved.modes.computer = textLine(bytes, 4) == "Computer Opponent=true";
    saved.modes.codeMaker = textLine(bytes, 5) == "CodeMaker=true";
    saved.modes.codeBreaker = textLine(bytes, 6) == "CodeBreaker=true";
    return saved;
}

RowCodes parseConsole(const QByteArray &bytes)
{
    RowCodes codes;
    for (int row = 1; row <= kRows; ++row)
        codes[row] = makeCode(textLine(bytes, row));
    return codes;
}

PegLine restoredPegs(const QByteArray &pegLine)
{
    PegLine pegs;
    pegs.fill('-');
    for (qsizetype k = 0; k < qsizetype(pegs.size()) && k < pegLine.size(); ++k) {
        const char c = pegLine.at(k);
        if (c == 'r' || c == 'w')
            pegs[size_t(k)] = c;
    }
    return pegs;
}

int lastPlayedRow(const RowCodes &codes)
{
    // Searching downwards makes the first hit the highest row, whatever gaps lie below it.
    for (int row = kRows; row >= 1; --row)
        if (codes[row] != kEmptyCode)
            return row;
    return 0;
}

QByteArray formatRewimode(const SavedGame &game)
{
    return formatRewimode(game.pegs, game.modes);
}

QByteArray formatConsole(const SavedGame &game)
{
    return formatConsole(game.codes);
}

SavedGame parseSavedGame(const QByteArray &rewimode, const QByteArray &console)
{
    const Rewimode saved = parseRewimode(rewimode);
    return {restoredPegs(saved.pegLine), saved.modes, parseConsole(console)};
}
