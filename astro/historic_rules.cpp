/*
 * Computes historical standard and summer-time offsets for Spain and Argentina from fixed windows
 * and area boundaries. The window texts are parsed into seconds once, by a lazily built
 * TFechasHistoricas. Local-clock rules (EstandarEspanyaSeg, AhorroEspanyaSeg, ArgentinaLocal)
 * answer for a wall-clock moment. CompilaUTC turns each rule into a sorted list of UTC pieces,
 * cached per variant, and TramoEn finds the piece for an instant by binary search. Spain also
 * depends on whether a point lay inside the 1937-38 area, tested against polygons; one of them
 * moves between two dates by interpolation. The Candidatos functions list the UTC instants where
 * offsets may change.
 */
#include "astro/historic_rules.h"

#include <algorithm>
#include <array>
#include <functional>

#include "astro/tz_seconds.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/text_utils.h"

namespace astro {

namespace {

// A summer-time window: from and to as texts, and the saving inside, hours.
struct TVentana {
  // Spanish windows are read with SegFechaHora (date and time), and Argentine ones with SegFecha
  // (date only).
  const char* desde;
  const char* hasta;
  // Whole hours, turned into seconds by LeeVentanas.
  int ahorro;
};

// Spain, wall clock, [from, to).
constexpr TVentana kEspanya1918[] = {
    {"15/04/1918 23:00", "07/10/1918 01:00", 1}, {"06/04/1919 23:00", "07/10/1919 01:00", 1},
    {"16/04/1924 23:00", "05/10/1924 01:00", 1}, {"17/04/1926 23:00", "03/10/1926 01:00", 1},
    {"09/04/1927 23:00", "02/10/1927 01:00", 1}, {"15/04/1928 00:00", "07/10/1928 01:00", 1},
    {"20/04/1929 23:00", "06/10/1929 01:00", 1}};
// 1937-38 inside the Republic's area, and elsewhere.
constexpr TVentana kEspanya1937Zona[] = {{"16/06/1937 23:00", "03/10/1937 01:00", 1},
                                         {"02/04/1938 23:00", "30/04/1938 23:00", 1},
                                         {"30/04/1938 23:00", "03/10/1938 00:00", 2}};
constexpr TVentana kEspanya1937Resto[] = {{"22/05/1937 23:00", "03/10/1937 01:00", 1},
                                          {"26/03/1938 23:00", "02/10/1938 01:00", 1}};
// Years in the 1939-49 span with no window have no saving.
constexpr TVentana kEspanya1939[] = {
    {"15/04/1939 23:00", "08/10/1939 01:00", 1}, {"02/05/1942 23:00", "01/09/1942 01:00", 1},
    {"17/04/1943 23:00", "03/10/1943 01:00", 1}, {"15/04/1944 23:00", "01/10/1944 01:00", 1},
    {"14/04/1945 23:00", "30/09/1945 01:00", 1}, {"13/04/1946 23:00", "29/09/1946 01:00", 1},
    {"30/04/1949 23:00", "02/10/1949 01:00", 1}};
// From 1978 the changes are at 02:00 and 03:00 on the wall clock, no longer at 23:00 and 01:00.
constexpr TVentana kEspanya1974[] = {
    {"13/04/1974 23:00", "06/10/1974 01:00", 1}, {"12/04/1975 23:00", "05/10/1975 01:00", 1},
    {"27/03/1976 23:00", "26/09/1976 01:00", 1}, {"02/04/1977 23:00", "25/09/1977 01:00", 1},
    {"02/04/1978 02:00", "01/10/1978 03:00", 1}, {"01/04/1979 02:00", "30/09/1979 03:00", 1},
    {"06/04/1980 02:00", "28/09/1980 03:00", 1}};

// Argentina, dates at 00:00, from <= moment <= to, saving 1.
constexpr TVentana kArgentina1930[] = {{"01/12/1930", "31/03/1931", 1}};
constexpr TVentana kArgentina1940[] = {{"01/07/1940", "14/06/1941", 1},
                                       {"15/10/1941", "31/07/1943", 1},
                                       {"15/10/1943", "28/02/1946", 1},
                                       {"01/10/1946", "30/09/1963", 1}};
constexpr TVentana kArgentina1963[] = {{"15/12/1963", "29/02/1964", 1}, {"15/10/1964", "28/02/1965", 1},
                                       {"15/10/1965", "28/02/1966", 1}, {"15/10/1966", "01/04/1967", 1},
                                       {"01/10/1967", "06/04/1968", 1}, {"06/10/1968", "05/04/1969", 1},
                                       {"05/10/1969", "22/01/1974", 1}};
// ArgentinaLocal reads this list only after the 1974 change, up to 18 October 2008 inclusive.
constexpr TVentana kArgentina1988[] = {{"01/12/1988", "04/03/1989", 1}, {"15/10/1989", "03/03/1990", 1},
                                       {"21/10/1990", "02/03/1991", 1}, {"20/10/1991", "29/02/1992", 1},
                                       {"18/10/1992", "06/03/1993", 1}, {"30/12/2007", "15/03/2008", 1}};
// Zones that kept standard time in the 2008-09 summer.
constexpr const char* kArgentinaSinVerano2008[] = {"Catamarca", "Jujuy",    "Rioja",   "Mendoza",
                                                   "Salta",     "San_Juan", "San_Luis"};

// Boundaries of the areas that kept the Republic's summer time in 1937-38: (latitude,
// longitude) in degrees, east positive, each closed.
const tk::TMatrizCoordsF kP5 = {{39.77706f, 4.381327f},
                                {39.795128f, 3.755837f},
                                {40.117867f, 3.768284f},
                                {40.108234f, 4.399998f},
                                {39.77706f, 4.381327f}};
// Together with kP5 and kP42, this area counts only before 17 June 1937 (see ZonaGuerraSeg).
const tk::TMatrizCoordsF kP21 = {{43.64789f, -2.888955f},  {43.181644f, -2.801166f}, {42.999367f, -3.046457f},
                                 {42.89768f, -3.284001f},  {42.943726f, -3.482815f}, {42.914948f, -3.895936f},
                                 {42.870815f, -3.919174f}, {42.868896f, -4.027618f}, {42.949482f, -4.254835f},
                                 {42.987858f, -4.747998f}, {43.09722f, -5.17661f},   {42.962914f, -5.460631f},
                                 {42.93797f, -5.930556f},  {42.99169f, -6.214576f},  {43.093384f, -6.217158f},
                                 {43.26415f, -5.835021f},  {43.34857f, -5.819529f},  {43.46369f, -6.150026f},
                                 {43.7419f, -5.92281f},    {43.649807f, -2.883791f}, {43.64789f, -2.888955f}};
// Counts before 17 June 1937.
const tk::TMatrizCoordsF kP42 = {
    {40.65138f, -2.242288f},  {40.532387f, -2.115344f}, {40.169292f, -1.568728f}, {39.961628f, -1.040802f},
    {40.147045f, -0.967985f}, {40.37696f, -1.077211f},  {40.712788f, -1.018667f}, {41.148293f, -0.804145f},
    {41.42271f, -0.412752f},  {41.585876f, -0.476467f}, {41.897377f, -0.285322f}, {42.342377f, -0.458263f},
    {42.70843f, -0.377306f},  {43.031246f, 0.025311f},  {42.62005f, 3.606202f},   {41.78366f, 3.623809f},
    {39.25387f, -0.039265f},  {38.504436f, 0.681731f},  {36.02109f, -2.273237f},  {37.017212f, -3.243527f},
    {37.469627f, -4.153744f}, {37.773712f, -4.126438f}, {38.01846f, -4.536036f},  {37.847878f, -4.863714f},
    {37.914627f, -5.446253f}, {38.567295f, -5.72842f},  {38.990044f, -5.737522f}, {39.479546f, -5.628296f},
    {39.70946f, -4.836407f},  {39.650127f, -4.363094f}, {39.53146f, -3.980803f},  {39.917126f, -3.489286f},
    {40.176712f, -3.571205f}, {39.991295f, -3.816964f}, {39.90971f, -4.108234f},  {40.013542f, -4.272073f},
    {40.540127f, -3.844271f}, {40.569794f, -3.425571f}, {40.71813f, -3.29814f},   {40.79971f, -2.952258f},
    {40.658794f, -2.515354f}, {40.65138f, -2.242288f}};
// Counts from 17 June 1937 until 1 April 1938.
const tk::TMatrizCoordsF kP43 = {
    {40.666683f, -2.482649f}, {40.69455f, -2.263198f},  {40.532387f, -2.115344f}, {40.169292f, -1.568728f},
    {40.127068f, -1.235216f}, {40.23347f, -1.00421f},   {40.49188f, -0.819405f},  {40.47668f, -0.532958f},
    {40.704685f, -0.329672f}, {41.312706f, -0.061705f}, {41.43431f, 0.400307f},   {41.761124f, 0.797638f},
    {42.00433f, 0.816118f},   {42.30834f, 0.483469f},   {42.391945f, -0.043225f}, {42.733955f, -0.311192f},
    {43.031246f, 0.025311f},  {42.62005f, 3.606202f},   {41.78366f, 3.623809f},   {39.25387f, -0.039265f},
    {38.504436f, 0.681731f},  {36.02109f, -2.273237f},  {37.017212f, -3.243527f}, {37.469627f, -4.153744f},
    {37.773712f, -4.126438f}, {38.01846f, -4.536036f},  {37.847878f, -4.863714f}, {37.914627f, -5.446253f},
    {38.567295f, -5.72842f},  {38.990044f, -5.737522f}, {39.479546f, -5.628296f}, {39.70946f, -4.836407f},
    {39.650127f, -4.363094f}, {39.53146f, -3.980803f},  {39.917126f, -3.489286f}, {40.176712f, -3.571205f},
    {40.27907f, -3.961089f},  {40.540127f, -3.844271f}, {40.569794f, -3.425571f}, {40.71813f, -3.29814f},
    {40.79971f, -2.952258f},  {40.658794f, -2.515354f}, {40.666683f, -2.482649f}};
// Counts from 1 April 1938 until 3 April 1938.
const tk::TMatrizCoordsF kP45 = {
    {40.666683f, -2.482649f}, {40.69455f, -2.263198f},  {40.532387f, -2.115344f}, {40.169292f, -1.568728f},
    {40.127068f, -1.235216f}, {40.23347f, -1.00421f},   {40.49188f, -0.819405f},  {40.47668f, -0.532958f},
    {40.513905f, -0.262066f}, {40.66455f, 0.052669f},   {40.98737f, 0.157581f},   {41.295837f, 0.052669f},
    {41.43431f, 0.400307f},   {41.761124f, 0.797638f},  {42.00433f, 0.816118f},   {42.30834f, 0.483469f},
    {42.391945f, -0.043225f}, {42.733955f, -0.311192f}, {43.031246f, 0.025311f},  {42.62005f, 3.606202f},
    {41.78366f, 3.623809f},   {39.25387f, -0.039265f},  {38.504436f, 0.681731f},  {36.02109f, -2.273237f},
    {37.017212f, -3.243527f}, {37.469627f, -4.153744f}, {37.773712f, -4.126438f}, {38.01846f, -4.536036f},
    {37.847878f, -4.863714f}, {37.914627f, -5.446253f}, {38.567295f, -5.72842f},  {38.990044f, -5.737522f},
    {39.479546f, -5.628296f}, {39.70946f, -4.836407f},  {39.650127f, -4.363094f}, {39.53146f, -3.980803f},
    {39.917126f, -3.489286f}, {40.176712f, -3.571205f}, {40.27907f, -3.961089f},  {40.540127f, -3.844271f},
    {40.569794f, -3.425571f}, {40.71813f, -3.29814f},   {40.79971f, -2.952258f},  {40.658794f, -2.515354f},
    {40.666683f, -2.482649f}};
// A point inside this area counts as inside only before 16 June 1938, and then never reaches the
// moving boundary tests.
const tk::TMatrizCoordsF kP12 = {{42.456093f, 0.361333f}, {42.49193f, 0.180651f},  {42.5206f, 0.118015f},
                                 {42.5869f, 0.071037f},   {42.770046f, 0.007869f}, {42.750854f, 0.674515f},
                                 {42.594963f, 0.681743f}, {42.543f, 0.640788f},    {42.49193f, 0.540811f},
                                 {42.457886f, 0.442038f}, {42.4543f, 0.369765f},   {42.456093f, 0.361333f}};
// Interpolated vertex by vertex with kP51B, so the two must keep matching vertices in the same
// order and no fewer in kP51B.
const tk::TMatrizCoordsF kP51A = {
    {40.666683f, -2.482649f}, {40.69455f, -2.263198f},  {40.532387f, -2.115344f}, {40.243538f, -1.677709f},
    {40.094112f, -1.485219f}, {40.147102f, -1.090674f}, {40.389343f, -0.852113f}, {40.38177f, -0.659428f},
    {40.374203f, -0.39334f},  {40.518032f, 0.047082f},  {40.306072f, 0.349872f},  {40.010845f, 0.634311f},
    {40.343967f, 1.155475f},  {40.745693f, 0.770722f},  {40.717f, 0.525879f},     {40.803085f, 0.385969f},
    {40.97525f, 0.534623f},   {41.176113f, 0.403457f},  {41.3985f, 0.665789f},    {41.757183f, 0.963099f},
    {42.02261f, 0.858166f},   {42.187607f, 0.936866f},  {42.345425f, 1.16422f},   {42.424335f, 1.513996f},
    {42.804543f, 2.003682f},  {42.62005f, 3.606202f},   {41.78366f, 3.623809f},   {39.25387f, -0.039265f},
    {38.504436f, 0.681731f},  {36.02109f, -2.273237f},  {37.017212f, -3.243527f}, {37.469627f, -4.153744f},
    {37.773712f, -4.126438f}, {38.01846f, -4.536036f},  {37.847878f, -4.863714f}, {37.914627f, -5.446253f},
    {38.567295f, -5.72842f},  {38.990044f, -5.737522f}, {39.479546f, -5.628296f}, {39.70946f, -4.836407f},
    {39.650127f, -4.363094f}, {39.53146f, -3.980803f},  {39.917126f, -3.489286f}, {40.176712f, -3.571205f},
    {40.27907f, -3.961089f},  {40.540127f, -3.844271f}, {40.569794f, -3.425571f}, {40.71813f, -3.29814f},
    {40.79971f, -2.952258f},  {40.658794f, -2.515354f}, {40.666683f, -2.482649f}};
const tk::TMatrizCoordsF kP51B = {
    {40.666683f, -2.482649f}, {40.69455f, -2.263198f},  {40.532387f, -2.115344f}, {40.243538f, -1.677709f},
    {40.05702f, -1.695197f},  {40.021152f, -1.529054f}, {39.870502f, -1.397888f}, {39.82746f, -1.240489f},
    {39.45443f, -0.916946f},  {39.655293f, -0.56717f},  {39.655293f, -0.401027f}, {39.56921f, -0.051251f},
    {40.343967f, 1.155475f},  {40.745693f, 0.770722f},  {40.717f, 0.525879f},     {40.803085f, 0.385969f},
    {40.97525f, 0.534623f},   {41.176113f, 0.403457f},  {41.3985f, 0.665789f},    {41.757183f, 0.963099f},
    {42.02261f, 0.858166f},   {42.187607f, 0.936866f},  {42.345425f, 1.16422f},   {42.424335f, 1.513996f},
    {42.804543f, 2.003682f},  {42.62005f, 3.606202f},   {41.78366f, 3.623809f},   {39.25387f, -0.039265f},
    {38.504436f, 0.681731f},  {36.02109f, -2.273237f},  {37.017212f, -3.243527f}, {37.469627f, -4.153744f},
    {37.773712f, -4.126438f}, {38.01846f, -4.536036f},  {37.847878f, -4.863714f}, {37.914627f, -5.446253f},
    {38.567295f, -5.72842f},  {38.990044f, -5.737522f}, {39.479546f, -5.628296f}, {39.70946f, -4.836407f},
    {39.650127f, -4.363094f}, {39.53146f, -3.980803f},  {39.917126f, -3.489286f}, {40.176712f, -3.571205f},
    {40.27907f, -3.961089f},  {40.540127f, -3.844271f}, {40.569794f, -3.425571f}, {40.71813f, -3.29814f},
    {40.79971f, -2.952258f},  {40.658794f, -2.515354f}, {40.666683f, -2.482649f}};

// A window read into seconds.
struct TVentanaSeg {
  // Seconds on the same scale as SegundosDeFechaHora; ahorro is also in seconds.
  int64_t desde;
  int64_t hasta;
  int32_t ahorro;
};

// SegFecha reads a date alone, so its moments are at 00:00.
int64_t SegFechaHora(const char* texto) { return SegundosDeFechaHora(tk::TextoAFechaHora(texto)); }
int64_t SegFecha(const char* texto) { return SegundosDeFechaHora(tk::TextoAFechaRapido(texto)); }

template <std::size_t N>
std::vector<TVentanaSeg> LeeVentanas(const TVentana (&v)[N], int64_t (*lee)(const char*)) {
  std::vector<TVentanaSeg> r;
  // Saving hours become seconds here, for example 2 giving 7200.
  for (const TVentana& w : v) r.push_back({lee(w.desde), lee(w.hasta), w.ahorro * 3600});
  return r;
}

// Every window and date of the rules, read once.
struct TFechasHistoricas {
  std::vector<TVentanaSeg> espanya1918, espanya1937Zona, espanya1937Resto, espanya1939, espanya1974;
  // Spain's standard offset is 0 before this local moment and 3600 from it on.
  int64_t cambioEstandar = SegFechaHora("16/03/1940 23:00");
  // From this date the Canaries are one hour behind the mainland's standard offset.
  int64_t canariasDesde = SegFecha("01/03/1922");
  // The span in which the 1937-38 area test applies, inclusive at both ends.
  int64_t guerraDesde = SegFecha("22/05/1937");
  int64_t guerraHasta = SegFecha("03/10/1938");
  int64_t guerra17061937 = SegFecha("17/06/1937");
  int64_t guerra01041938 = SegFecha("01/04/1938");
  int64_t guerra03041938 = SegFecha("03/04/1938");
  int64_t guerra16061938 = SegFecha("16/06/1938");
  int64_t p51aFecha = SegFecha("30/04/1938");
  int64_t p51bFecha = SegFecha("18/07/1938");
  // From this moment Spain follows the European rule instead of the window lists.
  int64_t espanya1981 = SegundosCivil(1981, 1, 1);

  std::vector<TVentanaSeg> argentina1930, argentina1940, argentina1963, argentina1988;
  int64_t argentina1920 = SegFecha("01/05/1920");
  int64_t argentina1974 = SegFecha("01/05/1974");
  int64_t argentina31031931 = SegFecha("31/03/1931");
  int64_t argentina29021940 = SegFecha("29/02/1940");
  int64_t argentina30091963 = SegFecha("30/09/1963");
  int64_t argentina22011974 = SegFecha("22/01/1974");
  int64_t argentina18102008 = SegFecha("18-10-2008");
  int64_t argentina14032009 = SegFecha("14/03/2009");

  // Every window list is parsed here, so the texts are read once for the whole program.
  TFechasHistoricas()
      : espanya1918(LeeVentanas(kEspanya1918, SegFechaHora)),
        espanya1937Zona(LeeVentanas(kEspanya1937Zona, SegFechaHora)),
        espanya1937Resto(LeeVentanas(kEspanya1937Resto, SegFechaHora)),
        espanya1939(LeeVentanas(kEspanya1939, SegFechaHora)),
        espanya1974(LeeVentanas(kEspanya1974, SegFechaHora)),
        argentina1930(LeeVentanas(kArgentina1930, SegFecha)),
        argentina1940(LeeVentanas(kArgentina1940, SegFecha)),
        argentina1963(LeeVentanas(kArgentina1963, SegFecha)),
        argentina1988(LeeVentanas(kArgentina1988, SegFecha)) {}
};

const TFechasHistoricas& Fechas() {
  // A function-local static: it is built on first use, and C++ guarantees that happens once even
  // with concurrent callers.
  static const TFechasHistoricas fechas;
  return fechas;
}

// [from, to): the saving of the window holding the moment.
bool EnVentanaSemiabierta(int64_t t, const std::vector<TVentanaSeg>& v, int32_t& ahorro) {
  for (const TVentanaSeg& w : v) {
    // The first window holding the moment wins, with from included and to excluded.
    if (w.desde <= t && t < w.hasta) {
      ahorro = w.ahorro;
      return true;
    }
  }
  return false;
}

// [from, to].
bool EnVentanaCerrada(int64_t t, const std::vector<TVentanaSeg>& v) {
  // Both ends are included, matching Argentine windows given as whole dates.
  return std::any_of(v.begin(), v.end(), [t](const TVentanaSeg& w) { return w.desde <= t && t <= w.hasta; });
}

int64_t UltimoDomingo(int mes, int64_t anyo) {
  const int64_t ultimo = tk::DiasDesdeCivil(anyo, static_cast<unsigned>(mes),
                                            static_cast<unsigned>(tk::DiasDelMes(mes, static_cast<int>(anyo))));
  // Returns a day count, not seconds; callers multiply it by kSegundosDia.
  return ultimo - DiaSemanaDeDias(ultimo) % 7;
}

// European summer time at a mainland wall-clock moment (seconds).
bool EuropeoActivoLocal(int64_t local) {
  const int64_t anyo = AnyoDeSegundos(local);
  if (anyo < 1981) return false;
  // Starts at 02:00 local on the last Sunday of March. It ends at 03:00 local on the last Sunday
  // of October, or of September up to 1995.
  const int64_t inicio = UltimoDomingo(3, anyo) * kSegundosDia + 2 * kSegundosHora;
  const int64_t fin = UltimoDomingo(anyo > 1995 ? 10 : 9, anyo) * kSegundosDia + 3 * kSegundosHora;
  return inicio <= local && local < fin;
}

// The same rule at a UTC instant: 01:00 UTC both ways, mainland and Canaries alike.
bool EuropeoActivoUTC(int64_t utc) {
  const int64_t anyo = AnyoDeSegundos(utc);
  if (anyo < 1981) return false;
  // Both changes fall at 01:00 UTC, so one test serves the mainland and the Canaries.
  const int64_t inicio = UltimoDomingo(3, anyo) * kSegundosDia + kSegundosHora;
  const int64_t fin = UltimoDomingo(anyo > 1995 ? 10 : 9, anyo) * kSegundosDia + kSegundosHora;
  return inicio <= utc && utc < fin;
}

int32_t EstandarEspanyaSeg(int64_t local, bool canarias) {
  const TFechasHistoricas& f = Fechas();
  // For example, Canaries in 1930 gives 0 - 3600 = -3600; the Canaries in 1950 give 0; the
  // mainland in 1950 gives 3600.
  int32_t s = local < f.cambioEstandar ? 0 : 3600;
  if (canarias && local >= f.canariasDesde) s -= 3600;
  return s;
}

// Saving at a local wall-clock moment, the 1937-38 area given.
int32_t AhorroEspanyaSeg(int64_t local, bool canarias, bool enZona) {
  const TFechasHistoricas& f = Fechas();
  const int anyo = AnyoDeSegundos(local);
  int32_t ahorro = 0;
  // The years form a cascade: 1918-29 use windows, 1930-36 have none, 1937-38 depend on the area,
  // then 1939-49 windows, 1950-73 none, 1974-80 windows, and the European rule from 1981.
  if (anyo < 1918) return 0;
  if (anyo <= 1929 && EnVentanaSemiabierta(local, f.espanya1918, ahorro)) return ahorro;
  if (anyo < 1937) return 0;
  // A 1937-38 moment outside every area window falls through to the 1939 list, which has no
  // windows in those years and so gives 0.
  if (anyo <= 1938 && EnVentanaSemiabierta(local, enZona ? f.espanya1937Zona : f.espanya1937Resto, ahorro)) {
    return ahorro;
  }
  if (anyo < 1950) return EnVentanaSemiabierta(local, f.espanya1939, ahorro) ? ahorro : 0;
  if (anyo <= 1973) return 0;
  if (anyo <= 1980) return EnVentanaSemiabierta(local, f.espanya1974, ahorro) ? ahorro : 0;
  // The Canaries change at 01:00 UTC too: one hour earlier on their clock than the mainland.
  return EuropeoActivoLocal(canarias ? local + kSegundosHora : local) ? 3600 : 0;
}

// Linear per vertex: factor 0 gives a, factor 1 gives b, and 0.5 the midpoints. x holds latitude
// and y longitude.
tk::TMatrizCoordsF Interpola(const tk::TMatrizCoordsF& a, const tk::TMatrizCoordsF& b, double factor) {
  tk::TMatrizCoordsF r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    r[i].x = static_cast<float>(a[i].x + (static_cast<double>(b[i].x) - a[i].x) * factor);
    r[i].y = static_cast<float>(a[i].y + (static_cast<double>(b[i].y) - a[i].y) * factor);
  }
  return r;
}

// The area test at a local moment (seconds).
bool ZonaGuerraSeg(int64_t local, double lat, double lon) {
  const TFechasHistoricas& f = Fechas();
  // Outside the 1937-38 span no point is in the area.
  if (local < f.guerraDesde || local > f.guerraHasta) return false;
  // Coordinates are narrowed to float to match the polygon tables.
  const tk::TCoordF p{static_cast<float>(lat), static_cast<float>(lon)};
  auto dentro = [&p](const tk::TMatrizCoordsF& poligono) { return tk::PuntoEnPoligonoF(p, poligono); };
  if (local < f.guerra17061937) return dentro(kP5) || dentro(kP21) || dentro(kP42);
  if (local < f.guerra01041938) return dentro(kP5) || dentro(kP43);
  if (local < f.guerra03041938) return dentro(kP5) || dentro(kP45);
  if (dentro(kP5)) return true;
  if (dentro(kP12)) return local < f.guerra16061938;
  // The boundary moves from P51A on 30 April to P51B on 18 July.
  if (local < f.p51aFecha) return dentro(kP51A);
  if (local >= f.p51bFecha) return dentro(kP51B);
  // The fraction of the way from 30 April to 18 July; halfway between them gives 0.5.
  const double factor = static_cast<double>(local - f.p51aFecha) / static_cast<double>(f.p51bFecha - f.p51aFecha);
  return dentro(Interpola(kP51A, kP51B, factor));
}

// Offsets as a piece list in UTC: from `desde` on, until the next piece.
struct TTramo {
  // Start in UTC seconds; estandar and ahorro are offsets in seconds.
  int64_t desde;
  int32_t estandar;
  int32_t ahorro;
};

// Turns a local-clock rule into UTC pieces. The offsets change only at the given local
// instants or one second after them (inclusive ends); a change read at local L happens at
// L minus the offsets in force before it.
std::vector<TTramo> CompilaUTC(const std::function<TTramo(int64_t)>& local, std::vector<int64_t> fronteras) {
  // Each boundary and the second after it are probed, so both half-open and inclusive ends are
  // caught.
  std::vector<int64_t> instantes;
  for (int64_t b : fronteras) {
    instantes.push_back(b);
    instantes.push_back(b + 1);
  }
  std::sort(instantes.begin(), instantes.end());
  instantes.erase(std::unique(instantes.begin(), instantes.end()), instantes.end());
  std::vector<TTramo> tramos;
  // The first piece takes the offsets 400 days before the earliest boundary and starts at
  // INT64_MIN, so any UTC instant finds a piece.
  TTramo primero = local(instantes.front() - 400 * kSegundosDia);
  primero.desde = INT64_MIN;
  tramos.push_back(primero);
  for (int64_t l : instantes) {
    const TTramo antes = local(l - 1);
    TTramo despues = local(l);
    // Boundaries where nothing changes add no piece.
    if (antes.estandar == despues.estandar && antes.ahorro == despues.ahorro) continue;
    // For example, the 1974 window opening at local 23:00 with standard 3600 and saving 0 before
    // it starts at 22:00 UTC.
    despues.desde = l - antes.estandar - antes.ahorro;
    tramos.push_back(despues);
  }
  // Subtracting different offsets can reorder the starts. A stable sort keeps equal starts in
  // insertion order, and TramoEn then takes the later one.
  std::stable_sort(tramos.begin(), tramos.end(), [](const TTramo& a, const TTramo& b) { return a.desde < b.desde; });
  return tramos;
}

const TTramo& TramoEn(const std::vector<TTramo>& tramos, int64_t utc) {
  // The last piece whose start is at or before utc; the INT64_MIN first piece keeps std::prev
  // valid.
  auto it = std::upper_bound(tramos.begin(), tramos.end(), utc,
                             [](int64_t t, const TTramo& tramo) { return t < tramo.desde; });
  return *std::prev(it);
}

template <std::size_t N>
void AnyadeFronteras(const TVentana (&v)[N], int64_t (*lee)(const char*), std::vector<int64_t>& fronteras) {
  for (const TVentana& w : v) {
    fronteras.push_back(lee(w.desde));
    fronteras.push_back(lee(w.hasta));
  }
}

// Spain before 1981 in UTC pieces, for the Canaries or not and inside the 1937-38 area or not.
const std::vector<TTramo>& TramosEspanya(bool canarias, bool enZona) {
  // All four variants are built on the first call and cached.
  static const std::array<std::vector<TTramo>, 4> tramos = [] {
    const TFechasHistoricas& f = Fechas();
    std::vector<int64_t> fronteras = {f.cambioEstandar, f.canariasDesde};
    // The year starts where AhorroEspanyaSeg's year cascade switches rules.
    for (int anyo : {1918, 1930, 1937, 1939, 1950, 1974, 1981}) fronteras.push_back(SegundosCivil(anyo, 1, 1));
    AnyadeFronteras(kEspanya1918, SegFechaHora, fronteras);
    AnyadeFronteras(kEspanya1937Zona, SegFechaHora, fronteras);
    AnyadeFronteras(kEspanya1937Resto, SegFechaHora, fronteras);
    AnyadeFronteras(kEspanya1939, SegFechaHora, fronteras);
    AnyadeFronteras(kEspanya1974, SegFechaHora, fronteras);
    std::array<std::vector<TTramo>, 4> r;
    for (int i = 0; i < 4; ++i) {
      const bool c = (i & 1) != 0;
      const bool z = (i & 2) != 0;
      r[static_cast<std::size_t>(i)] = CompilaUTC(
          [c, z](int64_t l) {
            return TTramo{0, EstandarEspanyaSeg(l, c), AhorroEspanyaSeg(l, c, z)};
          },
          fronteras);
    }
    return r;
  }();
  // Bit 0 of the index selects the Canaries and bit 1 the 1937-38 area.
  return tramos[(canarias ? 1u : 0u) + (enZona ? 2u : 0u)];
}

bool ArgentinaSinVerano2008(std::string_view zona) {
  return std::any_of(std::begin(kArgentinaSinVerano2008), std::end(kArgentinaSinVerano2008), [zona](const char* n) {
    // Compared without case or accents against each listed zone name.
    return tk::ContieneTexto(n, zona, tk::kOpcSinCaso | tk::kOpcSinAcentos);
  });
}

TTramo ArgentinaLocal(int64_t local, bool sinVerano2008) {
  const TFechasHistoricas& f = Fechas();
  // Before 1920 the standard offset is -15408 seconds.
  if (local < f.argentina1920) return {0, -15408, 0};  // -4.28 h
  if (local < f.argentina1974) {
    int32_t ahorro = 0;
    if (local <= f.argentina31031931) {
      ahorro = EnVentanaCerrada(local, f.argentina1930) ? 3600 : 0;
    } else if (local <= f.argentina29021940) {
      const unsigned mes = tk::CivilDesdeDias(DiaDeSegundos(local)).mes;
      // From April 1931 to February 1940 the saving follows the month: November through February.
      ahorro = (mes > 10 || mes < 3) ? 3600 : 0;
    } else if (local <= f.argentina30091963) {
      ahorro = EnVentanaCerrada(local, f.argentina1940) ? 3600 : 0;
    } else if (local <= f.argentina22011974) {
      ahorro = EnVentanaCerrada(local, f.argentina1963) ? 3600 : 0;
    } else {
      // Between 22 January and 1 May 1974, the saving is two hours over the -4 h standard.
      ahorro = 7200;
    }
    return {0, -14400, ahorro};
  }
  int32_t ahorro = 0;
  // After 1974 the windows hold until 18 October 2008. The 2008-09 summer applies unless the zone
  // is listed, and there is no saving after 14 March 2009.
  if (local <= f.argentina18102008) {
    ahorro = EnVentanaCerrada(local, f.argentina1988) ? 3600 : 0;
  } else if (local <= f.argentina14032009) {
    ahorro = sinVerano2008 ? 0 : 3600;
  }
  return {0, -10800, ahorro};
}

const std::vector<TTramo>& TramosArgentina(bool sinVerano2008) {
  static const std::array<std::vector<TTramo>, 2> tramos = [] {
    const TFechasHistoricas& f = Fechas();
    std::vector<int64_t> fronteras = {f.argentina1920,     f.argentina1974,     f.argentina31031931,
                                      f.argentina29021940, f.argentina30091963, f.argentina22011974,
                                      f.argentina18102008, f.argentina14032009};
    // The first days of March and November, 1930-1941, are where the month rule above switches.
    for (int anyo = 1930; anyo <= 1941; ++anyo) {
      for (unsigned mes : {3u, 11u}) fronteras.push_back(SegundosCivil(anyo, mes, 1));
    }
    AnyadeFronteras(kArgentina1930, SegFecha, fronteras);
    AnyadeFronteras(kArgentina1940, SegFecha, fronteras);
    AnyadeFronteras(kArgentina1963, SegFecha, fronteras);
    AnyadeFronteras(kArgentina1988, SegFecha, fronteras);
    std::array<std::vector<TTramo>, 2> r;
    for (int i = 0; i < 2; ++i) {
      r[static_cast<std::size_t>(i)] = CompilaUTC([i](int64_t l) { return ArgentinaLocal(l, i == 1); }, fronteras);
    }
    return r;
  }();
  return tramos[sinVerano2008 ? 1u : 0u];
}

void AnyadeTramos(const std::vector<TTramo>& tramos, int64_t desde, int64_t hasta, std::vector<int64_t>& instantes) {
  for (const TTramo& t : tramos) {
    // The range is inclusive. The INT64_MIN starting piece is added only if desde reaches that
    // low.
    if (t.desde >= desde && t.desde <= hasta) instantes.push_back(t.desde);
  }
}

}  // namespace

// A plain box: south of 30 degrees latitude and west of 13 degrees west.
bool IsCanaryIslands(double lat, double lon) { return lat < 30 && lon < -13; }

TFechaHora LastSundayOfMonth(int mes, int anyo) { return FechaHoraDeSegundos(UltimoDomingo(mes, anyo) * kSegundosDia); }

bool DateTimeWindow(TFechaHora momento, std::string_view desde, std::string_view hasta) {
  const double d = tk::TextoAFechaHora(desde);
  const double h = tk::TextoAFechaHora(hasta);
  // Half-open window: from is included, to is excluded.
  return tk::DiferenciaDias(momento, d) >= 0 && tk::DiferenciaDias(momento, h) < 0;
}

bool DateInWindow(TFechaHora momento, std::string_view desde, std::string_view hasta) {
  const double d = tk::TextoAFechaRapido(desde);
  const double h = tk::TextoAFechaRapido(hasta);
  // Closed window: both dates are included.
  return tk::DiferenciaDias(momento, d) >= 0 && tk::DiferenciaDias(momento, h) <= 0;
}

bool SpainEuDstActive(TFechaHora momento) { return EuropeoActivoLocal(SegundosDeFechaHora(momento)); }

double SpainStdOffset(TFechaHora momento, double lat, double lon) {
  return EstandarEspanyaSeg(SegundosDeFechaHora(momento), IsCanaryIslands(lat, lon)) / 3600.0;
}

bool SpainCivilWarZone(TFechaHora momento, double lat, double lon) {
  return ZonaGuerraSeg(SegundosDeFechaHora(momento), lat, lon);
}

double SpainDstHours(TFechaHora momento, double lat, double lon) {
  const int64_t local = SegundosDeFechaHora(momento);
  const int anyo = AnyoDeSegundos(local);
  // The area is tested only in 1937 and 1938, the only years whose rule depends on it.
  const bool enZona = anyo >= 1937 && anyo <= 1938 && ZonaGuerraSeg(local, lat, lon);
  return AhorroEspanyaSeg(local, IsCanaryIslands(lat, lon), enZona) / 3600.0;
}

bool OffsetsEspanya(TFechaHora momento, double lat, double lon, double& estandar, double& ahorro) {
  estandar = SpainStdOffset(momento, lat, lon);
  ahorro = SpainDstHours(momento, lat, lon);
  // Always succeeds; both values come from the local-clock rules.
  return true;
}

bool OffsetsArgentina(TFechaHora momento, const std::string& zona, double& estandar, double& ahorro) {
  const TTramo t = ArgentinaLocal(SegundosDeFechaHora(momento), ArgentinaSinVerano2008(zona));
  estandar = t.estandar / 3600.0;
  ahorro = t.ahorro / 3600.0;
  return true;
}

void OffsetsEspanyaSeg(int64_t utc, double lat, double lon, int32_t& estandar, int32_t& ahorro) {
  const TFechasHistoricas& f = Fechas();
  const bool canarias = IsCanaryIslands(lat, lon);
  // The outside-area pieces give the standard offset used to turn utc into local standard time.
  const TTramo* t = &TramoEn(TramosEspanya(canarias, false), utc);
  const int64_t localEstandar = utc + t->estandar;
  estandar = t->estandar;
  // From 1981 the saving comes from the UTC form of the European rule, not from the pieces.
  if (localEstandar >= f.espanya1981) {
    ahorro = EuropeoActivoUTC(utc) ? 3600 : 0;
    return;
  }
  // The area is tested at local standard time, without saving, and a point inside uses the area
  // variant's piece.
  if (localEstandar >= f.guerraDesde && localEstandar <= f.guerraHasta && ZonaGuerraSeg(localEstandar, lat, lon)) {
    t = &TramoEn(TramosEspanya(canarias, true), utc);
  }
  estandar = t->estandar;
  ahorro = t->ahorro;
}

void OffsetsArgentinaSeg(int64_t utc, std::string_view zona, int32_t& estandar, int32_t& ahorro) {
  const TTramo& t = TramoEn(TramosArgentina(ArgentinaSinVerano2008(zona)), utc);
  estandar = t.estandar;
  ahorro = t.ahorro;
}

bool OffsetsEspanyaUTC(TFechaHora utc, double lat, double lon, double& estandar, double& ahorro) {
  int32_t e = 0;
  int32_t a = 0;
  OffsetsEspanyaSeg(SegundosDeFechaHora(utc), lat, lon, e, a);
  estandar = e / 3600.0;
  ahorro = a / 3600.0;
  return true;
}

bool OffsetsArgentinaUTC(TFechaHora utc, const std::string& zona, double& estandar, double& ahorro) {
  int32_t e = 0;
  int32_t a = 0;
  OffsetsArgentinaSeg(SegundosDeFechaHora(utc), zona, e, a);
  estandar = e / 3600.0;
  ahorro = a / 3600.0;
  return true;
}

void CandidatosEspanya(int64_t desde, int64_t hasta, double lat, double lon, std::vector<int64_t>& instantes) {
  const TFechasHistoricas& f = Fechas();
  const bool canarias = IsCanaryIslands(lat, lon);
  // Results are appended, not cleared, and may repeat across the two variants.
  for (bool enZona : {false, true}) AnyadeTramos(TramosEspanya(canarias, enZona), desde, hasta, instantes);
  auto anyade = [&](int64_t t) {
    if (t >= desde && t <= hasta) instantes.push_back(t);
  };
  // From one year before to one year after the range, and never before 1981.
  for (int64_t anyo = std::max(1981, AnyoDeSegundos(desde) - 1); anyo <= AnyoDeSegundos(hasta) + 1; ++anyo) {
    anyade(UltimoDomingo(3, anyo) * kSegundosDia + kSegundosHora);
    anyade(UltimoDomingo(anyo > 1995 ? 10 : 9, anyo) * kSegundosDia + kSegundosHora);
  }
  // Changes of area in 1937-38, on local standard time.
  const int32_t estandar = EstandarEspanyaSeg(f.guerraDesde, canarias);
  for (int64_t l : {f.guerraDesde, f.guerraHasta + 1, f.guerra17061937, f.guerra01041938, f.guerra03041938,
                    f.guerra16061938, f.p51aFecha, f.p51bFecha}) {
    anyade(l - estandar);
  }
  // While the boundary moves, find where the point changes side to the second.
  const int64_t a = std::max(f.p51aFecha, desde + estandar);
  const int64_t b = std::min(f.p51bFecha, hasta + estandar);
  constexpr int64_t kPaso = 3 * kSegundosHora;
  for (int64_t t = a; t < b; t += kPaso) {
    int64_t lo = t;
    int64_t hi = std::min(t + kPaso, b);
    const bool zonaLo = ZonaGuerraSeg(lo, lat, lon);
    if (ZonaGuerraSeg(hi, lat, lon) == zonaLo) continue;
    // Bisection down to one second leaves hi as the first second on the new side.
    while (hi - lo > 1) {
      const int64_t m = lo + (hi - lo) / 2;
      (ZonaGuerraSeg(m, lat, lon) == zonaLo ? lo : hi) = m;
    }
    // Turned back to UTC by removing the standard offset.
    anyade(hi - estandar);
  }
}

void CandidatosArgentina(int64_t desde, int64_t hasta, std::string_view zona, std::vector<int64_t>& instantes) {
  AnyadeTramos(TramosArgentina(ArgentinaSinVerano2008(zona)), desde, hasta, instantes);
}

tk::TMatrizCoordsF InterpolaZonas(const tk::TMatrizCoordsF& a, const tk::TMatrizCoordsF& b, TFechaHora tA,
                                  TFechaHora tB, TFechaHora t) {
  // Mismatched sizes show an error and return the first boundary unchanged.
  if (a.size() != b.size()) {
    tk::MsgError("InterpolaZonas: las matrices no tienen el mismo tamaño", "Error");
    return a;
  }
  // The factor is the elapsed fraction in days from tA to tB.
  return Interpola(a, b, tk::DiferenciaDias(t, tA) / tk::DiferenciaDias(tB, tA));
}

}  // namespace astro
