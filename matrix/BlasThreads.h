#pragma once
// OpenBLAS works on one thread, for every caller in the engine (the LU of the
// determinant family, the LAPACK decompositions). Its answers then do not depend
// on the number of cores or on which command ran first (a sum shared among
// threads is added in another order), and on a busy machine its threads
// mostly wait for each other: Octave's Q R of a 1000 x 1000 matrix took 1.4
// times longer on two threads than on one.

#include <mutex>

// OpenBLAS's own setting; its header would bring in its whole CBLAS interface.
extern "C" void openblas_set_num_threads(int threads);

inline void UseOneBlasThread()
{
    static std::once_flag oneThread;
    std::call_once(oneThread, [] { openblas_set_num_threads(1); });
}
