// Prints the motion-time closed forms over a grid of inputs, one line per case, for the
// independent model in runtime_model.py to compare.
#include "nc/interpreter/RunTimeModel.h"

#include <cstdio>
#include <initializer_list>

using namespace tarnex::nc;

// Each line holds a tag, the inputs and then the results; %.17g gives a double enough digits to be
// read back as exactly the same value.
int main()
{
    const double lengths[] = {0.001, 0.01, 0.1, 0.5, 1, 2.5, 8, 9, 20, 100};
    for (double D : lengths)
        for (double V : {1.0, 10.0, 50.0, 100.0, 400.0})
            for (double T : {0.005, 0.02, 0.05, 0.2})
                for (double A : {50.0, 386.09, 1000.0})
                    std::printf("jerk %.17g %.17g %.17g %.17g %.17g\n", D, V, T, A, JerkLimitedTime(D, V, T, A));
    for (double D : lengths)
        for (double V : {5.0, 20.0, 100.0})
            for (double T : {0.05, 0.096, 0.144, 0.3})
                std::printf("ramp %.17g %.17g %.17g %.17g\n", D, V, T, RampTime(D, V, T));
    for (double D : lengths)
        for (double V : {0.01, 0.1, 0.2})
            for (double g : {0.5, 1.0, 2.0})
                for (double Ts : {10.0, 48.26125, 100.0})
                    for (int heavy = 0; heavy < 2; ++heavy)
                        for (int fast = 0; fast < 2; ++fast) {
                            // Built anew for each case so that no option carries over. The jerk
                            // and the minimum blend time are not printed, so the line alone does
                            // not show them.
                            PmacRapidOptions o;
                            o.heavyMachine = heavy;
                            o.fastShortRapids = fast;
                            o.minimumBlendTime = 20;
                            o.jerk = 8000;
                            // The limit grows with the cube of Ts: 0.016 for Ts 10 and 16 for Ts
                            // 100, so the lengths fall on both sides of it.
                            o.shortMoveLimit = 8000 * 2 * (Ts / 1000) * (Ts / 1000) * (Ts / 1000);
                            int ta = 0, ts = 0;
                            // The call must finish before printf reads ta and ts, as arguments are
                            // evaluated in no fixed order. The g printed is the one before the
                            // division.
                            const double t = PmacRapidTime(D, V, g / 2590.08, Ts, o, ta, ts);
                            std::printf("pmac %.17g %.17g %.17g %.17g %d %d %.17g %d %d\n", D, V, g, Ts, heavy, fast, t,
                                        ta, ts);
                        }
    for (double L : lengths)
        for (double v : {0.4, 1.0, 10.0, 100.0})
            for (double k : {3.3333333333333335 / 0.096, 29.761904761904763})
                std::printf("look %.17g %.17g %.17g %.17g\n", v, k, L, LookAheadTime(v, k, L));
    return 0;
}
