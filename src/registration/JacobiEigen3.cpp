#include "registration/JacobiEigen3.h"

#include <algorithm>
#include <cmath>

namespace vdr::KvRegistration {

void jacobiEigen3(double* eigenvalues, double* v, double* a)
{
    auto A = [a](int i, int j) -> double& { return a[i * 3 + j]; };
    auto V = [v](int i, int j) -> double& { return v[i * 3 + j]; };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            V(i, j) = i == j ? 1.0 : 0.0;

    const double off = std::sqrt(2.0 * (A(0, 1) * A(0, 1) + A(0, 2) * A(0, 2) + A(1, 2) * A(1, 2)));
    const double eps = off * 2.220446049250313e-16;
    double t = off;
    double largest = off + 1.0;
    static constexpr int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (;;) {
        bool finished = false;
        do {
            if (t <= eps) {
                finished = true;
                break;
            }
            t = t * 0.1;
        } while (!(t <= largest));
        if (finished)
            break;
        for (const auto& pq : pairs) {
            const int p = pq[0];
            const int q = pq[1];
            const double apq = A(p, q);
            if (!(std::fabs(apq) >= t))
                continue;
            const double theta = (A(p, p) - A(q, q)) * 0.5 / apq;
            const double root = std::sqrt(theta * theta + 1.0);
            const double tau = (theta < 0.0 ? -root : root) - theta;
            const double s2 = tau * tau / (tau * tau + 1.0);
            const double c2 = 1.0 - s2;
            const double s = std::copysign(std::sqrt(s2), tau);
            const double c = std::sqrt(c2);
            const double app = A(p, p);
            const double aqq = A(q, q);
            A(p, p) = aqq * s2 + c2 * app + 2.0 * s * c * apq;
            A(q, q) = aqq * c2 + s2 * app - 2.0 * s * c * apq;
            A(p, q) = A(q, p) = 0.0;
            const int r = 3 - p - q;
            const double arp = A(r, p);
            const double arq = A(r, q);
            A(r, p) = A(p, r) = arq * s + c * arp;
            A(r, q) = A(q, r) = arq * c - s * arp;
            for (int k = 0; k < 3; ++k) {
                const double vkp = V(k, p);
                const double vkq = V(k, q);
                V(k, p) = vkq * s + c * vkp;
                V(k, q) = vkq * c - s * vkp;
            }
        }
        largest = std::max({std::fabs(A(0, 1)), std::fabs(A(0, 2)), std::fabs(A(1, 2))});
    }
    eigenvalues[0] = A(0, 0);
    eigenvalues[1] = A(1, 1);
    eigenvalues[2] = A(2, 2);
}

} // namespace vdr::KvRegistration
