#pragma once

// --status: the idle source this session would use, its idle time, and what the running
// daemon (if any) is doing with which inhibitions. Throws EInvalidOperation without a source.
void PrintStatus();
