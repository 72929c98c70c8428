#pragma once

#include "engine/dsp/BiquadRunState.h"

#include <emmintrin.h>

// The per-sample arithmetic of a band, shared by a band on its own and by the models, which
// run all seven bands inside one loop. The left and right channels of a band travel together
// in one SSE2 register: the same multiplies and adds in the same order as two scalar filters,
// so each lane gives exactly the scalar result.

// The five coefficients, each copied into both lanes.
struct PairedCoefficients
{
    __m128d b0, b1, b2, a1, a2;
};

inline PairedCoefficients pairCoefficients (const BiquadCoefficients& c) noexcept
{
    return { _mm_set1_pd (c.b0), _mm_set1_pd (c.b1), _mm_set1_pd (c.b2), _mm_set1_pd (c.a1), _mm_set1_pd (c.a2) };
}

inline BiquadCoefficients firstLane (const PairedCoefficients& p) noexcept
{
    return { _mm_cvtsd_f64 (p.b0), _mm_cvtsd_f64 (p.b1), _mm_cvtsd_f64 (p.b2), _mm_cvtsd_f64 (p.a1), _mm_cvtsd_f64 (p.a2) };
}

// One ramp step on both lanes: each lane gets exactly the scalar sum.
inline void stepCoefficients (PairedCoefficients& c, const PairedCoefficients& step) noexcept
{
    c.b0 = _mm_add_pd (c.b0, step.b0);
    c.b1 = _mm_add_pd (c.b1, step.b1);
    c.b2 = _mm_add_pd (c.b2, step.b2);
    c.a1 = _mm_add_pd (c.a1, step.a1);
    c.a2 = _mm_add_pd (c.a2, step.a2);
}

inline void stepCoefficients (BiquadCoefficients& c, const BiquadCoefficients& step) noexcept
{
    c.b0 += step.b0;
    c.b1 += step.b1;
    c.b2 += step.b2;
    c.a1 += step.a1;
    c.a2 += step.a2;
}

// The history of both channels held in registers while a block runs.
struct PairedHistory
{
    __m128d x1, x2, y1, y2;
};

inline PairedHistory loadPairedHistory (const BiquadHistory& h) noexcept
{
    return { _mm_load_pd (h.x1), _mm_load_pd (h.x2), _mm_load_pd (h.y1), _mm_load_pd (h.y2) };
}

inline void storePairedHistory (const PairedHistory& p, BiquadHistory& h) noexcept
{
    _mm_store_pd (h.x1, p.x1);
    _mm_store_pd (h.x2, p.x2);
    _mm_store_pd (h.y1, p.y1);
    _mm_store_pd (h.y2, p.y2);
}

// y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, summed left to right, on both channels at once.
inline __m128d filterPair (__m128d x, const PairedCoefficients& c, PairedHistory& h) noexcept
{
    __m128d y = _mm_mul_pd (c.b0, x);
    y = _mm_add_pd (y, _mm_mul_pd (c.b1, h.x1));
    y = _mm_add_pd (y, _mm_mul_pd (c.b2, h.x2));
    y = _mm_sub_pd (y, _mm_mul_pd (c.a1, h.y1));
    y = _mm_sub_pd (y, _mm_mul_pd (c.a2, h.y2));
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

// The history of one channel (channel 0: left or mono) held in registers.
struct SingleHistory
{
    double x1, x2, y1, y2;
};

inline SingleHistory loadSingleHistory (const BiquadHistory& h) noexcept
{
    return { h.x1[0], h.x2[0], h.y1[0], h.y2[0] };
}

// Channel 1 is left as it is.
inline void storeSingleHistory (const SingleHistory& s, BiquadHistory& h) noexcept
{
    h.x1[0] = s.x1;
    h.x2[0] = s.x2;
    h.y1[0] = s.y1;
    h.y2[0] = s.y2;
}

inline double filterSingle (double x, const BiquadCoefficients& c, SingleHistory& h) noexcept
{
    const double y = c.b0 * x + c.b1 * h.x1 + c.b2 * h.x2 - c.a1 * h.y1 - c.a2 * h.y2;
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

// A stereo sample pair widened to double, and back.
inline __m128d loadFramePair (const float* left, const float* right) noexcept
{
    return _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left), _mm_load_ss (right)));
}

inline void storeFramePair (__m128d frame, float* left, float* right) noexcept
{
    const __m128 narrowed = _mm_cvtpd_ps (frame);
    _mm_store_ss (left, narrowed);
    _mm_store_ss (right, _mm_shuffle_ps (narrowed, narrowed, _MM_SHUFFLE (1, 1, 1, 1)));
}
