#pragma once

#include "bench/convert/ProcessorTime.h"
#include "bench/convert/SyncCounter.h"

// What a piece of work cost beside its wall time: processor time (of this process, and of the child
// processes it waited for) and the syncs and commits it asked for.
struct WorkCost {
    ProcessorTime processor;
    SyncCounter::Counts syncs;

    static WorkCost now() {
        return {ProcessorTime::self() + ProcessorTime::children(), SyncCounter::counts()};
    }
    WorkCost operator-(const WorkCost& earlier) const {
        return {processor - earlier.processor, syncs - earlier.syncs};
    }
    WorkCost operator+(const WorkCost& other) const {
        return {processor + other.processor,
                {syncs.databaseSyncs + other.syncs.databaseSyncs, syncs.fileSyncs + other.syncs.fileSyncs,
                 syncs.commits + other.syncs.commits}};
    }
};
