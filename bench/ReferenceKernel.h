#pragma once

#include <array>
#include <cmath>

// The floor every other row is compared with: seven Direct Form I biquads in double
// precision in series on two channels, written the plain way, with fixed coefficients, no
// ramps and no virtual calls.
struct ReferenceKernel
{
    struct Section
    {
        double b0, b1, b2, a1, a2;
        double x1[2] {}, x2[2] {}, y1[2] {}, y2[2] {};
    };

    std::array<Section, 7> sections {};

    // Peaking sections from the usual cookbook formulas, so that the kernel does real work.
    void design (double sampleRate)
    {
        const double frequencies[7] = { 100, 200, 400, 800, 1600, 3200, 6400 };
        for (size_t i = 0; i < sections.size(); ++i)
        {
            const double gainDb = (i % 2 == 0) ? 6.0 : -4.5;
            const double A = std::pow (10.0, gainDb / 40.0);
            const double w0 = 2.0 * M_PI * frequencies[i] / sampleRate;
            const double alpha = std::sin (w0) / (2.0 * 1.414);
            const double a0 = 1.0 + alpha / A;
            auto& s = sections[i];
            s.b0 = (1.0 + alpha * A) / a0;
            s.b1 = -2.0 * std::cos (w0) / a0;
            s.b2 = (1.0 - alpha * A) / a0;
            s.a1 = s.b1;
            s.a2 = (1.0 - alpha / A) / a0;
        }
    }

    void process (float* left, float* right, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            double l = left[i], r = right[i];
            for (auto& s : sections)
            {
                const double yl = s.b0 * l + s.b1 * s.x1[0] + s.b2 * s.x2[0] - s.a1 * s.y1[0] - s.a2 * s.y2[0];
                s.x2[0] = s.x1[0];
                s.x1[0] = l;
                s.y2[0] = s.y1[0];
                s.y1[0] = yl;
                const double yr = s.b0 * r + s.b1 * s.x1[1] + s.b2 * s.x2[1] - s.a1 * s.y1[1] - s.a2 * s.y2[1];
                s.x2[1] = s.x1[1];
                s.x1[1] = r;
                s.y2[1] = s.y1[1];
                s.y1[1] = yr;
                l = yl;
                r = yr;
            }
            left[i] = (float) l;
            right[i] = (float) r;
        }
    }
};
