#pragma once
// tListaEnteros: a growable list of 32-bit integers, used by the tables for row indexes and
// selections. Capacity only grows (except through Clear), in steps of 100 unless a larger
// step is asked for. Every failure raises ErrorListaEnteros and leaves the list unchanged.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tk {

class ErrorListaEnteros : public std::runtime_error {
 public:
  explicit ErrorListaEnteros(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

class tListaEnteros {
 public:
  // Releases the storage; the count becomes 0.
  void Clear();
  // Items in use; 0 when no storage is held.
  std::int32_t Count() const;
  // Length of the storage.
  std::int32_t Capacity() const;

  std::int32_t GetItem(std::int32_t i) const;
  void SetItem(std::int32_t i, std::int32_t valor);

  // Capacity := n when n is larger; raises when n is smaller than the capacity.
  void Reserve(std::int32_t n);
  void ReserveMore(std::int32_t n);
  // Count += n (n >= 1); the new items keep whatever the storage held.
  void Grow(std::int32_t n);

  void Add(std::int32_t valor);
  // Puts the value at i (i = Count() appends) and returns i.
  std::int32_t Insert(std::int32_t i, std::int32_t valor);
  void Remove(std::int32_t i);
  void Delete(std::int32_t i);
  // Removes the first occurrence, or every one; true when something was removed.
  bool RemoveValue(std::int32_t valor, bool soloPrimero);
  bool Extract(std::int32_t valor, bool soloPrimero);
  // Every item above the threshold is lowered by d (renumbering after a row was deleted).
  void ShiftValuesAbove(std::int32_t umbral, std::int32_t d);

  bool ValidIndex(std::int32_t i) const;
  // Raises "Índice fuera de rango (i) en tListaEnteros.<operacion>" for an invalid index.
  void CheckIndex(std::int32_t i, const char* operacion) const;

 private:
  // Capacity grows to `nueva`; raises when that does not fit in 32 bits.
  void FijaCapacidad(std::int64_t nueva, const char* operacion);

  std::int32_t FCount = 0;
  std::vector<std::int32_t> FItems;  // its size is the capacity
};

}  // namespace tk
