/*
 * A growable list of 32-bit integers kept as a vector whose size is the capacity, plus a separate
 * count of the items in use. Items past the count stay in storage and are reused by Grow. Every
 * method that adds items sizes the storage first through FijaCapacidad, then writes and bumps
 * FCount, so a raised ErrorListaEnteros or bad_alloc leaves both as they were. Capacity grows by
 * 100 at a time, or by more when Grow asks for more.
 */
#include "toolkit/core/int_list.h"

#include <algorithm>
#include <limits>

namespace tk {

namespace {

// Step by which Add, Insert and Grow enlarge the storage; larger steps come only from Grow,
// Reserve or ReserveMore.
constexpr std::int32_t kPasoCapacidad = 100;

[[noreturn]] void Lanza(const std::string& mensaje) { throw ErrorListaEnteros(mensaje); }

}  // namespace

void tListaEnteros::Clear() {
  FItems.clear();
  FItems.shrink_to_fit();
  FCount = 0;
}

// Reports 0 whenever no storage is held, whatever FCount says.
std::int32_t tListaEnteros::Count() const { return FItems.empty() ? 0 : FCount; }

std::int32_t tListaEnteros::Capacity() const { return static_cast<std::int32_t>(FItems.size()); }

std::int32_t tListaEnteros::GetItem(std::int32_t i) const {
  CheckIndex(i, "GetItem");
  return FItems[static_cast<std::size_t>(i)];
}

void tListaEnteros::SetItem(std::int32_t i, std::int32_t valor) {
  CheckIndex(i, "SetItem");
  FItems[static_cast<std::size_t>(i)] = valor;
}

// Callers pass a 64-bit sum, so a capacity beyond the 32-bit limit is caught here rather than
// wrapping to a negative size.
void tListaEnteros::FijaCapacidad(std::int64_t nueva, const char* operacion) {
  if (nueva > std::numeric_limits<std::int32_t>::max())
    Lanza("Capacidad excesiva (" + std::to_string(nueva) + ") en tListaEnteros." + operacion);
  // resize gives the strong guarantee: on bad_alloc the list is as it was.
  FItems.resize(static_cast<std::size_t>(nueva));
}

void tListaEnteros::Reserve(std::int32_t n) {
  const std::int32_t capacidad = Capacity();
  if (n == capacidad) return;
  // Because capacity is never negative, any negative n also raises here.
  if (n < capacidad)
    Lanza("Reserva menor al tamaño actual (" + std::to_string(n) + " < " + std::to_string(capacidad) +
          ") en tListaEnteros.Reserve");
  FijaCapacidad(n, "Reserve");
}

void tListaEnteros::ReserveMore(std::int32_t n) {
  // Added in 64 bits: capacity 2147483600 plus 100 gives 2147483700, which raises instead of
  // wrapping; a negative n that lowers the capacity raises in Reserve.
  const std::int64_t nueva = std::int64_t{Capacity()} + n;
  if (nueva > std::numeric_limits<std::int32_t>::max())
    Lanza("Capacidad excesiva (" + std::to_string(nueva) + ") en tListaEnteros.ReserveMore");
  Reserve(static_cast<std::int32_t>(nueva));
}

void tListaEnteros::Grow(std::int32_t n) {
  if (n < 1) Lanza("Incremento <=0 (" + std::to_string(n) + ") en tListaEnteros.Grow");
  const std::int64_t cuenta = std::int64_t{Count()} + n;
  if (cuenta > std::numeric_limits<std::int32_t>::max())
    Lanza("Capacidad excesiva (" + std::to_string(cuenta) + ") en tListaEnteros.Grow");
  // From count 5 and capacity 100, Grow(150) needs 155, so the capacity becomes 100 + max(150,
  // 100) = 250; Grow(5) from empty gives 0 + 100 = 100.
  if (Capacity() < cuenta) FijaCapacidad(std::int64_t{Capacity()} + std::max(n, kPasoCapacidad), "Grow");
  FCount = static_cast<std::int32_t>(cuenta);
}

void tListaEnteros::Add(std::int32_t valor) {
  const std::int32_t cuenta = Count();
  // The storage is enlarged before the write, so a failure here leaves count and items untouched.
  if (cuenta == Capacity()) FijaCapacidad(std::int64_t{Capacity()} + kPasoCapacidad, "Add");
  FItems[static_cast<std::size_t>(cuenta)] = valor;
  FCount = cuenta + 1;
}

std::int32_t tListaEnteros::Insert(std::int32_t i, std::int32_t valor) {
  const std::int32_t cuenta = Count();
  // Appending at Count() is the only case where i may equal the count; every other i must be a
  // valid index.
  if (i == cuenta) {
    Add(valor);
    return i;
  }
  CheckIndex(i, "Insert");
  if (cuenta == Capacity()) FijaCapacidad(std::int64_t{Capacity()} + kPasoCapacidad, "Insert");
  const auto inicio = FItems.begin() + i;
  // Shifts items [i, count) one place right into the spare slot; inserting 4 at 1 in [7,8,9] gives
  // [7,4,8,9].
  std::move_backward(inicio, FItems.begin() + cuenta, FItems.begin() + cuenta + 1);
  *inicio = valor;
  FCount = cuenta + 1;
  return i;
}

void tListaEnteros::Remove(std::int32_t i) {
  CheckIndex(i, "Remove");
  const std::int32_t cuenta = Count();
  // Pulls the items after i one place left; the last old item stays in storage beyond the new
  // count.
  std::move(FItems.begin() + i + 1, FItems.begin() + cuenta, FItems.begin() + i);
  FCount = cuenta - 1;
}

void tListaEnteros::Delete(std::int32_t i) { Remove(i); }

bool tListaEnteros::RemoveValue(std::int32_t valor, bool soloPrimero) {
  const std::int32_t cuenta = Count();
  if (soloPrimero) {
    for (std::int32_t i = 0; i < cuenta; ++i) {
      if (FItems[static_cast<std::size_t>(i)] == valor) {
        Remove(i);
        return true;
      }
    }
    return false;
  }
  bool quitado = false;
  // Walks backwards so each removal only shifts items already checked: removing every 5 from
  // [5,3,5] removes index 2, then index 0, leaving [3].
  for (std::int32_t i = cuenta - 1; i >= 0; --i) {
    if (FItems[static_cast<std::size_t>(i)] == valor) {
      Remove(i);
      quitado = true;
    }
  }
  return quitado;
}

bool tListaEnteros::Extract(std::int32_t valor, bool soloPrimero) { return RemoveValue(valor, soloPrimero); }

void tListaEnteros::ShiftValuesAbove(std::int32_t umbral, std::int32_t d) {
  const std::int32_t cuenta = Count();
  for (std::int32_t i = 0; i < cuenta; ++i) {
    std::int32_t& item = FItems[static_cast<std::size_t>(i)];
    // Wraps like 32-bit arithmetic instead of overflowing.
    if (item > umbral) item = static_cast<std::int32_t>(std::int64_t{item} - d);
  }
}

bool tListaEnteros::ValidIndex(std::int32_t i) const { return i >= 0 && i < Count(); }

void tListaEnteros::CheckIndex(std::int32_t i, const char* operacion) const {
  if (!ValidIndex(i)) Lanza("Índice fuera de rango (" + std::to_string(i) + ") en tListaEnteros." + operacion);
}

}  // namespace tk
