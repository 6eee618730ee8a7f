#include "imaging/Homography.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace tavolet {

namespace {

// Twice the signed area of the triangle a, b, c.
double Cross(PlanePoint a, PlanePoint b, PlanePoint c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool ThreeInALine(const std::array<PlanePoint, 4>& p) {
    double size = 0;
    for (const PlanePoint& q : p) size = std::max({size, std::abs(q.x - p[0].x), std::abs(q.y - p[0].y)});
    const double tiny = 1e-9 * size * size;
    for (std::size_t skip = 0; skip < 4; ++skip) {
        std::array<PlanePoint, 3> t{};
        std::size_t n = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            if (i != skip) t[n++] = p[i];
        }
        if (std::abs(Cross(t[0], t[1], t[2])) <= tiny) return true;
    }
    return false;
}

}  // namespace

std::optional<Homography> Homography::Between(const std::array<PlanePoint, 4>& from,
                                              const std::array<PlanePoint, 4>& to) {
    if (ThreeInALine(from) || ThreeInALine(to)) return std::nullopt;
    // h0..h7 with h8 = 1: two equations per point, solved with partial pivoting.
    double a[8][9] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const double x = from[i].x;
        const double y = from[i].y;
        const double u = to[i].x;
        const double v = to[i].y;
        double* rowU = a[2 * i];
        double* rowV = a[2 * i + 1];
        const double eu[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const double ev[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        for (std::size_t k = 0; k < 9; ++k) {
            rowU[k] = eu[k];
            rowV[k] = ev[k];
        }
    }
    for (std::size_t col = 0; col < 8; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < 8; ++r) {
            if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
        }
        if (std::abs(a[pivot][col]) < 1e-12) return std::nullopt;
        if (pivot != col) {
            for (std::size_t k = 0; k < 9; ++k) std::swap(a[pivot][k], a[col][k]);
        }
        for (std::size_t r = 0; r < 8; ++r) {
            if (r == col) continue;
            const double f = a[r][col] / a[col][col];
            for (std::size_t k = col; k < 9; ++k) a[r][k] -= f * a[col][k];
        }
    }
    std::array<double, 9> m{};
    for (std::size_t k = 0; k < 8; ++k) m[k] = a[k][8] / a[k][k];
    m[8] = 1;
    return Homography(m);
}

PlanePoint Homography::operator()(PlanePoint p) const {
    const double w = m_[6] * p.x + m_[7] * p.y + m_[8];
    return {(m_[0] * p.x + m_[1] * p.y + m_[2]) / w, (m_[3] * p.x + m_[4] * p.y + m_[5]) / w};
}

std::optional<Homography> Homography::Inverse() const {
    const auto& m = m_;
    std::array<double, 9> adj = {
        m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
        m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
        m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3],
    };
    const double det = m[0] * adj[0] + m[1] * adj[3] + m[2] * adj[6];
    if (!std::isfinite(det) || std::abs(det) < 1e-300) return std::nullopt;
    for (double& v : adj) v /= det;
    return Homography(adj);
}

}  // namespace tavolet
