#pragma once

// Eigen-decomposition of a symmetric 3 by 3 matrix by the cyclic Jacobi
// method with a decreasing threshold. Used to fit a plane or an axis to a set
// of directions (the eigenvector of the smallest eigenvalue).

namespace vdr::KvRegistration {

// a: row-major, symmetric, overwritten (ends nearly diagonal). Eigenvalue k
// is the final a(k,k) (unsorted); eigenvector k is column k of vectors.
void jacobiEigen3(double* eigenvalues, double* vectors, double* a);

} // namespace vdr::KvRegistration
