#pragma once

#include "storage/ExamSource.h"

#include <QtGlobal>

// A synthetic exam of any size for tests and benchmarks: every question type in its proper
// answer format, every optional column and Info field, each question in one to three groups.
// The same options give the same exam on every platform.
struct SynthOptions {
    int questions = 100;
    int groups = 10;
    quint64 seed = 1;
};

ExamSource synthesizeExam(const SynthOptions &options);
