#pragma once

#include <QtGlobal>

// A seam for proving that every operation changes all or nothing: any write the engine makes
// to a file can be made to fail, as on a broken disk or a full one, or to end the process, as
// a power cut would. Unarmed, it only counts.
namespace zel::faults {

enum class Action { Fail, FailFrom, Kill };

// From now on, the k-th write the engine makes to any file of this process (k = 1 is the
// next) fails with a disk I/O error (Fail: only that one, a passing fault; FailFrom: that one
// and every later one, a full disk), or kills the process with SIGKILL (Kill: a power cut).
void armAtWrite(qint64 k, Action action);
void disarm();
// Write events since the last arm (or since start): a count to pick k from.
qint64 writesSoFar();

// For the engine layer itself. A write event is each write, truncation, sync or deletion of a
// file the engine opens, and each step of the layer's own file work (FileSteps). noteWrite()
// counts one and says whether it may go ahead; it does not return when the process is to die.
bool noteWrite();
// Puts the counting in front of the engine's files; the connection calls it before its first
// file is opened. Safe from any thread, and done once.
void install();

} // namespace zel::faults
