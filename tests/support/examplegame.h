#pragma once

#include <QByteArray>

// The saved files of a breaker's game with "Auto" on: rrgg, rgbb and bgyr against the
// hidden code rgyb.
inline const QByteArray kExampleRewimode = "rw--rrr-rrww------------------------------------\r\n"
                                           "[mode]\r\n"
                                           "Automatic=true\r\n"
                                           "Computer Opponent=false\r\n"
                                           "CodeMaker=false\r\n"
                                           "CodeBreaker=true\r\n";
inline const QByteArray kExampleConsole = "rrgg\r\nrgbb\r\nbgyr\r\n"
                                          "----\r\n----\r\n----\r\n----\r\n----\r\n----\r\n----\r\n----\r\n----\r\n";
