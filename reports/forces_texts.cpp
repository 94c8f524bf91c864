// The forces report texts and the case-text composer.

#include "reports/forces_texts.h"

#include <algorithm>
#include <cmath>

#include "astro/chart_points.h"
#include "astro/forces_scoring.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"

namespace informes {

namespace {

// Looked up through tk::Traduce by identifier (the catalogue context) and Spanish default.
// clang-format off
constexpr TTextoInforme kTextos[] = {
    {"santesgradoserror",             "a"},
    {"sdespuesgradoserror",           "del aspecto exacto"},
    {"svelmedia",                     "Velocidad media"},
    {"sdia",                          "Día"},
    {"svelreal",                      "Velocidad real"},
    {"sinfluenciavenusp",             "Venus se asocia con el amor, la belleza y las relaciones."},
    {"sinfluenciamartep",             "Marte se asocia con la guerra y el conflicto."},
    {"sinfluenciajupiterp",           "Júpiter se asocia con la expansión, el crecimiento, la abundancia."},
    {"sinfluenciasaturnop",           "Saturno se asocia con la muerte y el castigo."},
    {"sen",                           "en"},
    {"sendomiciliop",                 "En domicilio."},
    {"sesregente",                    "Es regente"},
    {"sbeneficiosregentep",           "Ejerce su influencia de forma más armónica, fuerte y natural, sintiéndose en casa."},
    {"senexaltacionp",                "En exaltación."},
    {"sgranfuerza",                   "Tiene gran fuerza en"},
    {"sbeneficiosexaltacionp",        "Su influencia es particularmente fuerte y se manifiesta de la manera más positiva y efectiva."},
    {"sentriplicidadp",               "En triplicidad."},
    {"sessignodefuego",               "es signo de fuego"},
    {"sessignodetierra",              "es signo de tierra"},
    {"sessignodeaire",                "es signo de aire"},
    {"sessignodeagua",                "es signo de agua"},
    {"sand",                          "y"},
    {"sregentediurno_m",              "es regente diurno de la triplicidad"},
    {"sregentediurno_f",              "es regente diurna de la triplicidad"},
    {"sregentenocturno_m",            "es regente nocturno de la triplicidad"},
    {"sregentenocturno_f",            "es regente nocturna de la triplicidad"},
    {"sregenteparticipante_m",        "es regente participante de la triplicidad"},
    {"sregenteparticipante_f",        "es regente participante de la triplicidad"},
    {"sdefuego",                      "de fuego"},
    {"sdetierraelemento",             "de tierra"},
    {"sdeaire",                       "de aire"},
    {"sdeagua",                       "de agua"},
    {"scomparteelementop_m",          "Comparte con este signo la misma cualidad o elemento, lo que lo hace más fuerte y armónico."},
    {"scomparteelementop_f",          "Comparte con este signo la misma cualidad o elemento, lo que la hace más fuerte y armónica."},
    {"senterminop",                   "En término."},
    {"sestaentermino",                "Está en su propio término"},
    {"seltermino",                    "El término"},
    {"sestaentre",                    "está entre"},
    {"sdelsigno",                     "del signo"},
    {"sbeneficiosterminop",           "Cuando un planeta se encuentra en su término, recibe una fuerza y una influencia significativas."},
    {"senfasep",                      "En fase o decanato."},
    {"sregentedecanato1",             "Es regente del 1er decanato"},
    {"sregentedecanato2",             "Es regente del 2º decanato"},
    {"sregentedecanato3",             "Es regente del 3er decanato"},
    {"sencazimip",                    "En cazimi."},
    {"sfuertecazimip_m",              "Fuerte por gran proximidad al Sol."},
    {"sfuertecazimip_f",              "Fuerte por gran proximidad al Sol."},
    {"sladistanciaes",                "La distancia es de"},
    {"sbeneficioscazimip",            "Esta posición especialmente favorable, amplifica su energía, poder y cualidades."},
    {"sdirecto_m",                    "Directo"},
    {"sdirecto_f",                    "Directa"},
    {"ssemuevedirectop_m",            "Se mueve hacia adelante en su órbita aparente en el cielo, es decir, de oeste a este."},
    {"ssemuevedirectop_f",            "Se mueve hacia adelante en su órbita aparente en el cielo, es decir, de oeste a este."},
    {"sbeneficiosdirectop",           "El movimiento directo se asocia con un buen flujo de energía, avance claro y acción sin obstáculos."},
    {"srapidoydirectop_m",            "Rápido y directo."},
    {"srapidoydirectop_f",            "Rápida y directa."},
    {"sbeneficiosrapidop_m",          "Se mueve rápidamente hacia adelante en su órbita aparente en el cielo. Se asocia con buen flujo de energía, avance claro, y acción sin obstáculos."},
    {"sbeneficiosrapidop_f",          "Se mueve rápidamente hacia adelante en su órbita aparente en el cielo. Se asocia con buen flujo de energía, avance claro, y acción sin obstáculos."},
    {"senconjuncioncon",              "En conjunción con"},
    {"sentrigonocon",                 "En trígono con"},
    {"sensextilcon",                  "En sextil con"},
    {"sfuerteconjuncion_m",           "Fuerte por conjunción con"},
    {"sfuerteconjuncion_f",           "Fuerte por conjunción con"},
    {"sdebilconjuncion_m",            "Débil por conjunción con"},
    {"sdebilconjuncion_f",            "Débil por conjunción con"},
    {"sinfonodonortep",               "El Nodo Norte se considera un punto de crecimiento, nuevas experiencias, misión de vida, esfuerzo y voluntad."},
    {"sinforegulusp",                 "Régulus es la estrella más brillante de la constelación de Leo, conocida como el \"corazón del león\", y se asocia con la realeza, la victoria, el honor, la riqueza y el éxito."},
    {"sinfospicap",                   "Spica es una estrella fija benéfica, asociada a la abundancia, la prosperidad, el éxito y la fortuna."},
    {"sinfonodosurp",                 "El Nodo Sur representa el karma, las experiencias heredadas y los patrones de comportamiento inconscientes y automáticos."},
    {"sinfoalgolp",                   "Algol es conocida como la \"Estrella Demonio\", es una estrella fija con fama de ser un signo de violencia, muerte y desastres."},
    {"srenaciendop_m",                "Renaciendo tras ser combusto."},
    {"srenaciendop_f",                "Renaciendo tras ser combusta."},
    {"squeesrenaciendop_m",           "Se aleja del Sol tras haber estado combusto."},
    {"squeesrenaciendop_f",           "Se aleja del Sol tras haber estado combusta."},
    {"sfuerteorientalp",              "Fuerte por posición oriental."},
    {"squeesorientalp",               "El planeta amanece o se pone antes que el Sol."},
    {"sbeneficiosorientalp",          "Los planetas superiores (Marte, Júpiter, Saturno) se consideran más fuertes cuanto están orientales."},
    {"sfuerteoccidentalp",            "Fuerte por posición occidental."},
    {"squeesoccidentalp",             "El planeta amanece o se pone después que el Sol."},
    {"sbeneficiosoccidentalp",        "Los planetas inferiores (Mercurio y Venus) se consideran más fuertes cuanto están occidentales."},
    {"screciente",                    "Creciente"},
    {"squeescrecientep",              "Cada vez refleja más luz del Sol."},
    {"sbeneficioscrecientep",         "Con la Luna creciente es un buen momento para actuar con intención, hacer afirmaciones y tomar decisiones."},
    {"slibredelsol_m",                "Libre del rayo del Sol"},
    {"slibredelsol_f",                "Libre del rayo del Sol"},
    {"sbeneficioslibresolp_m",        "Se beneficia de poder expresarse de forma más libre e independiente."},
    {"sbeneficioslibresolp_f",        "Se beneficia de poder expresarse de forma más libre e independiente."},
    {"srmdomicilio",                  "En recepción mutua por domicilio con"},
    {"sexplicarecepcionp",            "Ambos planetas se encuentran, simultáneamente, en signos que están bajo el dominio del otro planeta, creando un intercambio de influencias beneficiosas."},
    {"srmexaltacion",                 "En recepción mutua por exaltación con"},
    {"srmtriplicidad",                "En recepción mutua por triplicidad con"},
    {"srmtermino",                    "En recepción mutua por término con"},
    {"srmdecanato",                   "En recepción mutua por decanato con"},
    {"sencasa",                       "En casa"},
    {"sestaa",                        "A"},
    {"sdelacasa",                     "de la casa"},
    {"sexplicacasa1p",                "La casa 1 es la identidad, la apariencia, la primera impresión y los comienzos."},
    {"sexplicacasa12p",               "La casa 12 es el inconsciente, la espiritualidad, los secretos, miedos o culpas, y los desafíos kármicos."},
    {"senexiliop",                    "En exilio o detrimento."},
    {"sseencuentradebil",             "Se encuentra débil en"},
    {"ssignoopuestorige",             "signo opuesto al que rige este astro"},
    {"sencaidap",                     "En caída."},
    {"ssignoopuestoexalta",           "opuesto a su signo de exaltación"},
    {"speregrino_m",                  "Peregrino"},
    {"speregrino_f",                  "Peregrina"},
    {"sdefperegrinop_m",              "Sin ninguna dignidad esencial, positiva o negativa."},
    {"sdefperegrinop_f",              "Sin ninguna dignidad esencial, positiva o negativa."},
    {"sconsecuenciasperegrinop_m",    "Se encuentra en un estado de indefinición."},
    {"sconsecuenciasperegrinop_f",    "Se encuentra en un estado de indefinición."},
    {"sretrogrado_m",                 "Retrógrado"},
    {"sretrogrado_f",                 "Retrógrada"},
    {"squeesretrogradop_m",           "Desde la Tierra, parece moverse en sentido contrario a su dirección habitual."},
    {"squeesretrogradop_f",           "Desde la Tierra, parece moverse en sentido contrario a su dirección habitual."},
    {"sefectosretrogradop",           "La retrogradación indica un período de introspección, revisión y desaceleración."},
    {"slento_m",                      "Lento"},
    {"slento_f",                      "Lenta"},
    {"sefectoslentop",                "Un planeta lento indica revisión, sensación de estancamiento, pesadez y bloqueo."},
    {"scombusto_m",                   "Combusto"},
    {"scombusto_f",                   "Combusta"},
    {"squeescombustop",               "Muy debilitado por estar muy cerca del Sol."},
    {"sefectoscombustop",             "El planeta está quemado y queda oculto por la luz del Sol, y su poder se debilita significativamente."},
    {"sdebilporsolp_m",               "Debilitado por el Sol."},
    {"sdebilporsolp_f",               "Debilitada por el Sol."},
    {"sefectosdebilsolp",             "Estando próximo al Sol, pierde su fuerza y capacidad de manifestar sus cualidades de manera efectiva."},
    {"smenguante",                    "Menguante"},
    {"squeesmenguantep",              "Cada vez refleja menos luz del Sol."},
    {"sbeneficiosmenguantep",         "Con la Luna menguante es tiempo de soltar, reflexionar y hacer introspección."},
    {"sconjuncioncon",                "En conjunción con"},
    {"soposicioncon",                 "En oposición con"},
    {"scuadraturacon",                "En cuadratura con"},
    {"ssitiadomartesaturnop_m",       "Sitiado por Marte y Saturno."},
    {"ssitiadomartesaturnop_f",       "Sitiada por Marte y Saturno."},
    {"squeessitiadop",                "Tiene a Marte a un lado y a Saturno al otro, sin otros astros entre ambos."},
    {"sdebilorientalp",               "Débil por posición oriental."},
    {"sproblemasorientalp",           "Los planetas inferiores (Mercurio y Venus) se consideran más débiles cuanto están orientales."},
    {"sdebiloccidentalp",             "Débil por posición occidental."},
    {"sproblemasoccidentalp",         "Los planetas superiores (Marte, Júpiter, Saturno) se consideran más débiles cuanto están occidentales."},
    {"sinfocaractersolp",             "El Sol representa el ego consciente, el poder, la individualidad, la energía y vitalidad y el núcleo del ser, el yo verdadero. Tiene una energía paterna y masculina. Influye en la autoestima, el poder personal y la autoafirmación. Influencia positiva: energía, autoconfianza, afirmación, vitalidad, autoridad. Influencia negativa: egoísmo, vanidad, orgullo, sensación de superioridad, también falta de ambición, timidez, sumisión."},
    {"sinfocaracterlunap",            "La Luna simboliza las emociones, la sensibilidad, el mundo interno, el instinto, la intuición, la protección y el subconsciente. Es una figura materna y femenina. Es lo emocional en oposición a lo racional. Influencia positiva: comprensión, empatía, instinto protector, seguridad, tranquilidad. Influencia negativa: inestabilidad emocional, dependencia, falta de amor propio, timidez, pasividad, depresión, inmadurez, irritabilidad."},
    {"sinfocaractermercuriop",        "Mercurio rige la mente, la comunicación, el intelecto, la lógica y cómo procesamos información. Está relacionado con los viajes, el comercio, la escritura, las ideas y su expresión. Influencia positiva: elocuencia, persuasión, inteligencia, curiosidad, adaptación. Influencia negativa: inquietud, nerviosismo, superficialidad, fraude, irresponsabilidad, escepticismo, sarcasmo."},
    {"sinfocaractervenusp",           "Venus representa lo femenino, el amor, la sensualidad, la belleza, la seducción, el arte, la armonía, la alegría, el placer, las cosas materiales, el dinero y las relaciones interpersonales, sociales y amorosas. Influencia positiva: disfrute equilibrado de la vida, generosidad, encanto, diplomacia y buen gusto estético. Influencia negativa: excesos, lujos, celos, envidia, vanidad, desequilibrio y superficialidad."},
    {"sinfocaractermartep",           "Marte simboliza lo masculino, la acción, el impulso, la energía, la fuerza de voluntad, la ambición, la decisión, la supervivencia, la sexualidad, la agresividad, la guerra y la conquista. Es la antítesis de Venus. Influencia positiva: valentía, coraje, fuerza, energía, independencia, afán de aventura. Influencia negativa: impaciencia, temeridad, impulsividad, arrogancia, ira y violencia."},
    {"sinfocaracterjupiterp",         "Júpiter es el planeta de la expansión, la protección, el optimismo, el impulso, la suerte, la fe, el crecimiento, la abundancia, la justicia, la religión, la inteligencia, el conocimiento, la metafísica, y la filosofía de vida. Influencia positiva: bondad, sabiduría, simpatía, sociabilidad. Influencia negativa: ego, orgullo, codicia, imprudencia, derroche, descontrol."},
    {"sinfocaractersaturnop",         "Saturno representa la estructura, la disciplina, el control, la responsabilidad, la limitación, las reglas, la paciencia, la experiencia, la tradición, la madurez, la autoridad, la jerarquía, el aprendizaje a través del esfuerzo. Influencia positiva: valentía, autocontrol, lucidez, prudencia, madurez. Influencia negativa: inadaptación, inseguridad, negatividad, pesimismo, exceso de ambición, adicción al trabajo."},
    {"sinfocaracteruranop",           "Urano simboliza los cambios radicales, la genialidad, la innovación, la originalidad, la rebeldía, la revolución, en temas emocionales, ideológicos y sociales, y las irrupciones inesperadas. Se lo asocia con la tecnología, la velocidad, y la ruptura. Influencia positiva: creatividad, libertad, independencia, genialidad, extroversión. Influencia negativa: terquedad, excentricidad, fanatismo, narcisismo, falta de responsabilidad."},
    {"sinfocaracterneptunop",         "Neptuno rige la espiritualidad, la imaginación, los sueños, la fantasía, la ilusión y la empatía. Representa los mitos, los héroes, el arte, la mística y la búsqueda de la trascendencia. Influencia positiva: compasión, bondad, capacidades artísticas, buen gusto y sensibilidad. Influencia negativa: pasividad, ingenuidad, apatía, narcisismo, relaciones destructivas, vivir de fantasías, escapismo y adicciones."},
    {"sinfocaracterplutonp",          "Plutón representa la transformación profunda, la regeneración, la crisis, el conflicto, los grandes poderes, la liberación, el subconsciente profundo, la lucha por objetivos colectivos, y los cambios que afectan a toda una generación. Influencia positiva: autocontrol, autoconocimiento, resistencia, fuerza de voluntad. Influencia negativa: culpa, imprudencia, obsesiones, conductas destructivas, autoaislamiento."},
    {"sinfoplanetaspersonalesp",      "Los planetas personales son: el Sol, la Luna, Mercurio, Venus y Marte. Desde el punto de vista terrestre, son los astros de movimiento más rápido. Se corresponden con la personalidad del individuo, así como sus cualidades, necesidades y potencial."},
    {"sinfoplanetassocialesp",        "Los planetas sociales son Júpiter y Saturno. Desde el punto de vista terrestre, se mueven a una velocidad intermedia. Están relacionados con las cualidades y motivaciones sociales del individuo, con su entorno social y cultural, y con la forma en que la persona se relaciona e integra en la sociedad."},
    {"sinfoplanetastranspersonalesp", "Los planetas transpersonales (o espirituales) son: Urano, Neptuno y Plutón. Son los planetas de movimiento más lento desde el punto de vista terrestre y, por este motivo, su influencia se extiende a generaciones enteras. Representan la humanidad como colectivo, y su evolución. También simbolizan las ideas e impulsos transformadores, la intuición y la inspiración, que mueven al ser humano como colectivo."},
    {"sexplicacasa2p",                "La casa 2 son los recursos personales, la seguridad financiera, la autoestima, los valores y las posesiones materiales."},
    {"sexplicacasa3p",                "La casa 3 es la comunicación, los primeros estudios, los hermanos y los viajes cortos."},
    {"sexplicacasa4p",                "La casa 4 es la vida privada, la familia, las raíces, el hogar y la seguridad emocional."},
    {"sexplicacasa5p",                "La casa 5 representa la creatividad, la autoexpresión, el romance, los hijos, los placeres y los juegos."},
    {"sexplicacasa6p",                "La casa 6 es el trabajo diario, la salud, las rutinas y el servicio a los demás."},
    {"sexplicacasa7p",                "La casa 7 es la relación con los demás, la pareja, los socios y los vínculos importantes en la vida."},
    {"sexplicacasa8p",                "La casa 8 es la transformación profunda, crisis, muerte simbólica, recursos compartidos y el poder."},
    {"sexplicacasa9p",                "La casa 9 es la filosofía, los viajes largos, la educación superior, la búsqueda de sentido y la expansión de la conciencia."},
    {"sexplicacasa10p",               "La casa 10 es la carrera profesional, la reputación, el estatus público y la vocación de una persona."},
    {"sexplicacasa11p",               "La casa 11 corresponde a las amistades, los grupos, comunidades, colaboraciones, ideales compartidos y objetivos sociales y a largo plazo."},
    // The report's note for a body with only negative essential dignities.
    {"snoperegrinop_m",               "No es peregrino, pero solo tiene dignidades esenciales negativas."},
    {"snoperegrinop_f",               "No es peregrina, pero solo tiene dignidades esenciales negativas."},
};
// clang-format on

std::string T(std::string_view id) { return TextoFuerzas(id); }
// T looks up a report text by identifier. G returns the masculine or feminine variant for the body
// `code`; for example, base "sdirecto" reads "sdirecto_m" or "sdirecto_f".
std::string G(int code, std::string_view base) { return TextoFuerzasGenero(code, base); }

// Every angle in these texts goes through astro::TextoGrados, so all degree values share one
// format.
std::string Grados(double x) { return astro::TextoGrados(x); }

// D(a): how far the pair's distance is from the exact angle of the aspect.
std::string DistanciaAspecto(const astro::TFuerzasPlanetas& f, int code, int otro, astro::TTipoAspecto tipo) {
  // `otro` is ptNulo when the case's Param2 was out of range. Its longitude is then taken as 0,
  // and Astros is never indexed with ptNulo.
  const double lonOtro = otro == astro::ptNulo ? 0.0 : f.Astros[otro].Longitud;
  // The offset is the absolute difference between the aspect's angle and the pair's angular
  // distance. An angle of 120 with a distance of 117.5 gives Grados(2.5), and a distance of 122.5
  // gives the same.
  return Grados(std::fabs(astro::AnguloAspecto(tipo) - astro::DistanciaAngular(f.Astros[code].Longitud, lonOtro)));
}

std::string TextoAspecto(const astro::TFuerzasPlanetas& f, int code, int otro, astro::TTipoAspecto tipo) {
  // With the Spanish defaults this reads "A <degrees> del aspecto exacto.": the first word is
  // passed through CapitalizaMinusculas and the sentence is closed with a period.
  return tk::CapitalizaMinusculas(T("santesgradoserror")) + " " + DistanciaAspecto(f, code, otro, tipo) + " " +
         T("sdespuesgradoserror") + ".";
}

// Shared by the cazimi, free-of-the-Sun, combust and under-the-Sun cases; each one puts its own
// words before this number.
std::string TextoDistanciaSol(const astro::TFuerzasPlanetas& f, int code) {
  return Grados(astro::DistanciaAlSol(f, code));
}

std::string TextoVelocidad(const astro::TFuerzasPlanetas& f, int code, const astro::Efemeride& ef) {
  // The day word is lower-cased once and used after both speeds.
  const std::string dia = tk::MinusculasUTF8(T("sdia"));
  // Mean and actual speeds in degrees per day, each with at most four decimals by the "0.####"
  // pattern, joined by the translated semicolon. An example is "Velocidad media: 0.9856º/día;
  // velocidad real: 1.0191º/día.".
  return TextoEtiqueta(T("svelmedia")) + tk::FormateaNumero(astro::VelocidadMedia(code), "0.####") + "º/" + dia +
         tk::Traduce("spuntoycoma", "; ") + TextoEtiqueta(tk::MinusculasUTF8(T("svelreal"))) +
         tk::FormateaNumero(astro::VelocidadReal(f, code, ef), "0.####") + "º/" + dia + ".";
}

// Only Venus, Mars, Jupiter and Saturn have an influence sentence. Any other code, ptNulo
// included, gives an empty string, so an aspect case with another partner has no consequence text.
std::string TextoInfluencia(int code) {
  switch (code) {
    case astro::ptVenus: return T("sinfluenciavenusp");
    case astro::ptMarte: return T("sinfluenciamartep");
    case astro::ptJupiter: return T("sinfluenciajupiterp");
    case astro::ptSaturno: return T("sinfluenciasaturnop");
    default: return {};
  }
}

// Any sign index outside 0..11 becomes 0, so the sign-name and element lookups below always
// receive an index in range.
int SignoValido(int signo) { return signo >= 0 && signo < 12 ? signo : 0; }

std::string NombreConArticulo(int code) { return astro::NombreAstro(code, true); }

// Used by the mutual receptions by domicile and exaltation to state both positions.
std::string TextoRecepcion(const astro::TFuerzasPlanetas& f, int code, int otro) {
  // A partner code outside 0..kUltimoAstro reads sign 0 instead of indexing Astros out of range.
  const int signoOtro = otro >= 0 && otro <= astro::kUltimoAstro ? f.Astros[otro].Signo : 0;
  // The result reads "<body> en <sign> ; <other body> en <sign>.", with the space before the
  // semicolon exactly as written here.
  return astro::NombreAstro(code) + " " + T("sen") + " " + astro::NombreSigno(f.Astros[code].Signo) + " ; " +
         astro::NombreAstro(otro) + " " + T("sen") + " " + astro::NombreSigno(signoOtro) + ".";
}

// Gives "<title text> <other body with its article>." For example, "srmdomicilio" with a partner
// reads "En recepción mutua por domicilio con <body>.".
std::string TituloConOtro(std::string_view id, int otro) { return T(id) + " " + NombreConArticulo(otro) + "."; }

// Shown in parentheses after the house number at medium and long verbosity.
std::string TipoCasa(int casa) {
  std::string k = astro::NombreTipoCasa(casa, false);
  // Houses 1, 4, 7 and 10 keep the type name as NombreTipoCasa returns it; every other house gets
  // it lower-cased.
  if (casa == 1 || casa == 4 || casa == 7 || casa == 10) return k;
  return tk::MinusculasUTF8(k);
}

}  // namespace

// Exposes the whole table of identifiers and Spanish defaults, in table order.
std::span<const TTextoInforme> TextosInformeFuerzas() { return kTextos; }

// Linear search over kTextos. A duplicated identifier would return its first entry, and an unknown
// one returns an empty view.
std::string_view DefectoTextoFuerzas(std::string_view id) {
  for (const auto& t : kTextos)
    if (id == t.id) return t.espanol;
  return {};
}

std::string TextoFuerzas(std::string_view id) {
  const std::string_view defecto = DefectoTextoFuerzas(id);
  // An identifier missing from kTextos yields an empty string without consulting the catalogue, so
  // it shows as no text at all rather than as the identifier.
  if (defecto.empty()) return {};
  // The identifier is the catalogue context and the Spanish text is the default that tk::Traduce
  // falls back on.
  return tk::Traduce(id, defecto);
}

// Both suffixed identifiers are looked up and astro::PalabraSegunGenero picks one by the body's
// code. A base that lacks one of the two variants in kTextos gives an empty string whenever that
// gender is chosen.
std::string TextoFuerzasGenero(int code, std::string_view base) {
  const std::string m = std::string(base) + "_m";
  const std::string fem = std::string(base) + "_f";
  return astro::PalabraSegunGenero(code, TextoFuerzas(m), TextoFuerzas(fem));
}

// Appends the translated colon (default ": "), so "Velocidad media" becomes "Velocidad media: ".
std::string TextoEtiqueta(std::string_view etiqueta) { return std::string(etiqueta) + tk::Traduce("sdospuntos", ": "); }

// Out-of-range levels are clamped rather than rejected: -1 becomes 0 (brief) and 5 becomes 2
// (long).
TVerbosidad VerbosidadInforme(int verbosidad) { return static_cast<TVerbosidad>(std::clamp(verbosidad, 0, 2)); }

// Composes the title, explanation and consequence of one scored case, selected by its case kind.
// Parameters the case needs are read from Param1, Param2 and Param5, and positions from the scored
// bodies in `f`. The ephemeris `ef` is used only by the two speed cases.
TTextosCaso TextosCaso(const astro::TFuerzasPlanetas& f, int code, const astro::TCasoDignidad& caso,
                       TVerbosidad verbosidad, const astro::Efemeride& ef) {
  TTextosCaso r;
  // A body code outside 0..kUltimoAstro returns three empty texts, so the line writer has nothing
  // to print.
  if (code < 0 || code > astro::kUltimoAstro) return r;
  const auto& d = f.Astros[code];
  const int s = SignoValido(d.Signo);
  // Param2 names the partner body for aspects, node and star conjunctions and mutual receptions.
  // Any value outside 0..kUltimoAstro becomes ptNulo.
  const int otro = caso.Param2 >= 0 && caso.Param2 <= astro::kUltimoAstro ? caso.Param2 : astro::ptNulo;
  switch (static_cast<astro::TCasoFuerza>(caso.Caso)) {
    case astro::cfDomicilio:
      r = {T("sendomiciliop"), T("sesregente") + " " + astro::TextoDeSigno(s) + ".", T("sbeneficiosregentep")};
      break;
    case astro::cfExaltacion:
      r = {T("senexaltacionp"), T("sgranfuerza") + " " + astro::NombreSigno(s) + ".", T("sbeneficiosexaltacionp")};
      break;
    case astro::cfTriplicidad:
    case astro::cfSinCaso: {  // never scored; read as the triplicity
      static constexpr const char* kEsSigno[] = {"sessignodefuego", "sessignodetierra", "sessignodeaire",
                                                 "sessignodeagua"};
      static constexpr const char* kDe[] = {"sdefuego", "sdetierraelemento", "sdeaire", "sdeagua"};
      static constexpr const char* kRegente[] = {"sregentediurno", "sregentenocturno", "sregenteparticipante"};
      // The element index is clamped to 0..3 to match the fire, earth, air, water order of
      // kEsSigno and kDe.
      const int e = std::clamp(astro::ElementoSigno(s), 0, 3);
      // Param5 selects the ruler kind: 0 diurnal, 1 nocturnal, 2 participating, with anything else
      // clamped into that range. For example, Param5 1 reads "sregentenocturno_m" or
      // "sregentenocturno_f" by the body's gender.
      const int tipo = std::clamp(static_cast<int>(caso.Param5), 0, 2);
      // With the defaults the explanation reads "<sign with article> es signo de fuego y <body
      // with article> es regente diurno de la triplicidad de fuego.".
      r = {T("sentriplicidadp"),
           astro::NombreSigno(s, true) + " " + T(kEsSigno[e]) + " " + T("sand") + " " + NombreConArticulo(code) + " " +
               G(code, kRegente[tipo]) + " " + T(kDe[e]) + ".",
           G(code, "scomparteelementop")};
      break;
    }
    case astro::cfTermino: {
      // Param1 carries the term number, printed as is in "El término n".
      const int n = caso.Param1;
      // The lambda takes an int, so a fractional bound is truncated on the call, for example 11.9
      // to 11. Adding 0.2 and rounding then returns that same integer.
      const auto redondea = [](int x) { return std::to_string(static_cast<int>(std::lround(x + 0.2))); };
      // Reads "Está en su propio término <sign text>. El término n está entre a y b del signo."
      // with a and b being the term's bounds in whole degrees.
      r = {T("senterminop"),
           T("sestaentermino") + " " + astro::TextoDeSigno(s) + ". " + T("seltermino") + " " + std::to_string(n) + " " +
               T("sestaentre") + " " + redondea(astro::InicioTermino(s, n)) + "º " + T("sand") + " " +
               redondea(astro::FinTermino(s, n)) + "º " + T("sdelsigno") + ".",
           T("sbeneficiosterminop")};
      break;
    }
    case astro::cfDecanato: {
      r.Titulo = T("senfasep");
      static constexpr const char* kDecanato[] = {"sregentedecanato1", "sregentedecanato2", "sregentedecanato3"};
      // The degree ranges are fixed labels, one for each of the sign's three decanates.
      static constexpr const char* kRango[] = {" (0º-9º) ", " (10º-19º) ", " (20º-29º) "};
      // Only Param1 values 1 to 3 get an explanation. Any other value leaves it empty, so at
      // medium verbosity the line shows the title alone.
      if (caso.Param1 >= 1 && caso.Param1 <= 3)
        r.Explicacion = T(kDecanato[caso.Param1 - 1]) + kRango[caso.Param1 - 1] + astro::TextoDeSigno(s) + ".";
      break;
    }
    case astro::cfCazimi:
      // The explanation appends the distance to the Sun; the gendered title is "Fuerte por gran
      // proximidad al Sol." in both genders.
      r = {T("sencazimip"),
           G(code, "sfuertecazimip") + " " + T("sladistanciaes") + " " + TextoDistanciaSol(f, code) + ".",
           T("sbeneficioscazimip")};
      break;
    case astro::cfDirecto:
      // The title text has no period in the table, so one is added here, as for the other short
      // gendered titles.
      r = {G(code, "sdirecto") + ".", G(code, "ssemuevedirectop"), T("sbeneficiosdirectop")};
      break;
    case astro::cfRapido:
      // The explanation is the pair of speeds from TextoVelocidad; the same composer serves the
      // slow case below.
      r = {G(code, "srapidoydirectop"), TextoVelocidad(f, code, ef), G(code, "sbeneficiosrapidop")};
      break;
    case astro::cfConjJupiterVenus:
      // Jupiter and Venus aspects share one pattern: title with the partner's name, the offset
      // from the exact aspect, and the partner's influence sentence as consequence.
      r = {TituloConOtro("senconjuncioncon", otro), TextoAspecto(f, code, otro, astro::taConjuncion),
           TextoInfluencia(otro)};
      break;
    case astro::cfTrigonoJupiterVenus:
      r = {TituloConOtro("sentrigonocon", otro), TextoAspecto(f, code, otro, astro::taTrigono), TextoInfluencia(otro)};
      break;
    case astro::cfSextilJupiterVenus:
      r = {TituloConOtro("sensextilcon", otro), TextoAspecto(f, code, otro, astro::taSextil), TextoInfluencia(otro)};
      break;
    case astro::cfConjNodoNorte:
    case astro::cfConjRegulus:
    case astro::cfConjSpica:
    case astro::cfConjNodoSur:
    case astro::cfConjAlgol: {
      // Picks the meaning sentence by case; any case reaching the last branch of this chain gets
      // Algol's text.
      const char* info = caso.Caso == astro::cfConjNodoNorte ? "sinfonodonortep"
                         : caso.Caso == astro::cfConjRegulus ? "sinforegulusp"
                         : caso.Caso == astro::cfConjSpica   ? "sinfospicap"
                         : caso.Caso == astro::cfConjNodoSur ? "sinfonodosurp"
                                                             : "sinfoalgolp";
      // A true node is named as the node: "el Nodo Norte", not "el Nodo Norte Verdadero".
      r = {G(code, caso.Puntos >= 0 ? "sfuerteconjuncion" : "sdebilconjuncion") + " " +
               astro::NombreAstro(otro, /*conArticulo=*/true, /*sinAcentos=*/false, /*sinVerdadero=*/true) + ".",
           TextoAspecto(f, code, otro, astro::taConjuncion), T(info)};
      break;
    }
    // Rebirth has no consequence text, so long verbosity adds nothing beyond medium for this case.
    case astro::cfRenace: r = {G(code, "srenaciendop"), G(code, "squeesrenaciendop"), {}}; break;
    case astro::cfOrientalOk: r = {T("sfuerteorientalp"), T("squeesorientalp"), T("sbeneficiosorientalp")}; break;
    case astro::cfOccidentalOk:
      r = {T("sfuerteoccidentalp"), T("squeesoccidentalp"), T("sbeneficiosoccidentalp")};
      break;
    case astro::cfLunaCreciente: r = {T("screciente") + ".", T("squeescrecientep"), T("sbeneficioscrecientep")}; break;
    case astro::cfLibreDelSol:
      r = {G(code, "slibredelsol") + ".", T("sladistanciaes") + " " + TextoDistanciaSol(f, code) + ".",
           G(code, "sbeneficioslibresolp")};
      break;
    case astro::cfRMDomicilio:
      // Receptions by domicile and exaltation state both positions. Those by triplicity, term and
      // decanate have no explanation, only the shared reception sentence as consequence.
      r = {TituloConOtro("srmdomicilio", otro), TextoRecepcion(f, code, otro), T("sexplicarecepcionp")};
      break;
    case astro::cfRMExaltacion:
      r = {TituloConOtro("srmexaltacion", otro), TextoRecepcion(f, code, otro), T("sexplicarecepcionp")};
      break;
    case astro::cfRMTriplicidad: r = {TituloConOtro("srmtriplicidad", otro), {}, T("sexplicarecepcionp")}; break;
    case astro::cfRMTermino: r = {TituloConOtro("srmtermino", otro), {}, T("sexplicarecepcionp")}; break;
    case astro::cfRMDecanato: r = {TituloConOtro("srmdecanato", otro), {}, T("sexplicarecepcionp")}; break;
    case astro::cfDetrimento:
    case astro::cfCaida:
      // Detriment and fall share one sentence shape: the sign the body is in, the reason, and the
      // opposite sign in parentheses. Neither has a consequence text.
      r = {T(caso.Caso == astro::cfDetrimento ? "senexiliop" : "sencaidap"),
           T("sseencuentradebil") + " " + astro::NombreSigno(s) + ", " +
               T(caso.Caso == astro::cfDetrimento ? "ssignoopuestorige" : "ssignoopuestoexalta") + " (" +
               astro::NombreSigno(astro::SignoOpuesto(s)) + ").",
           {}};
      break;
    case astro::cfPeregrino:
      // The title, definition and consequence are all gendered.
      r = {G(code, "speregrino") + ".", G(code, "sdefperegrinop"), G(code, "sconsecuenciasperegrinop")};
      break;
    case astro::cfRetrogrado:
      r = {G(code, "sretrogrado") + ".", G(code, "squeesretrogradop"), T("sefectosretrogradop")};
      break;
    case astro::cfLento: r = {G(code, "slento") + ".", TextoVelocidad(f, code, ef), T("sefectoslentop")}; break;
    case astro::cfCombusto:
      r = {G(code, "scombusto") + ".",
           T("squeescombustop") + " " + T("sladistanciaes") + " " + TextoDistanciaSol(f, code) + ".",
           T("sefectoscombustop")};
      break;
    case astro::cfBajoSol:
      r = {G(code, "sdebilporsolp"), T("sladistanciaes") + " " + TextoDistanciaSol(f, code) + ".",
           T("sefectosdebilsolp")};
      break;
    case astro::cfLunaMenguante: r = {T("smenguante") + ".", T("squeesmenguantep"), T("sbeneficiosmenguantep")}; break;
    case astro::cfConjMarteSaturno:
      r = {TituloConOtro("sconjuncioncon", otro), TextoAspecto(f, code, otro, astro::taConjuncion),
           TextoInfluencia(otro)};
      break;
    case astro::cfOposMarteSaturno:
      r = {TituloConOtro("soposicioncon", otro), TextoAspecto(f, code, otro, astro::taOposicion),
           TextoInfluencia(otro)};
      break;
    case astro::cfCuadraMarteSaturno:
      r = {TituloConOtro("scuadraturacon", otro), TextoAspecto(f, code, otro, astro::taCuadratura),
           TextoInfluencia(otro)};
      break;
    case astro::cfSitiadoMarteSaturno:
      // The consequence joins the influence sentences of Mars and Saturn with a single space.
      r = {G(code, "ssitiadomartesaturnop"), T("squeessitiadop"),
           TextoInfluencia(astro::ptMarte) + " " + TextoInfluencia(astro::ptSaturno)};
      break;
    case astro::cfOrientalMalo: r = {T("sdebilorientalp"), T("squeesorientalp"), T("sproblemasorientalp")}; break;
    case astro::cfOccidentalMalo:
      r = {T("sdebiloccidentalp"), T("squeesoccidentalp"), T("sproblemasoccidentalp")};
      break;
    default:
      // Reached by the house cases cfCasa1..cfCasa12 and by any case kind not listed above; the
      // latter get empty texts.
      if (caso.Caso >= astro::cfCasa1 && caso.Caso <= astro::cfCasa12) {
        // The house is read from the body's CasaConOrbe, not from the case's own index, so title,
        // distance and meaning all follow that field.
        const int h = d.CasaConOrbe;
        const std::string nc = astro::TextoNumeroCasa(h);
        // From medium verbosity up, the house type follows the number in parentheses, e.g. "En
        // casa 10 (<type>)."; at brief, only the number is shown.
        r.Titulo = verbosidad >= TVerbosidad::Media ? T("sencasa") + " " + nc + " (" + TipoCasa(h) + ")."
                                                    : T("sencasa") + " " + nc + ".";
        // The explanation appears only when the orb places the body in a house other than the one
        // it lies in. It gives the distance from the body's longitude to that house's cusp.
        if (h != d.Casa)
          r.Explicacion = T("sestaa") + " " + Grados(astro::DistanciaAngular(d.Longitud, astro::Cuspide(f, h))) + " " +
                          T("sdelacasa") + " " + nc + ".";
        // Set for every house case; it is empty when h falls outside 1..12.
        r.Consecuencia = TextoSignificadoCasa(h);
      }
      break;
  }
  return r;
}

std::string TextoLineaCaso(const TTextosCaso& t, TVerbosidad verbosidad) {
  std::string r = t.Titulo;
  // Brief shows the title alone and medium adds the explanation. Empty parts are skipped, so no
  // doubled spaces appear.
  if (verbosidad >= TVerbosidad::Media && !t.Explicacion.empty()) r += " " + t.Explicacion;
  // Only long verbosity adds the consequence, after the explanation when there is one.
  if (verbosidad == TVerbosidad::Mayor && !t.Consecuencia.empty()) r += " " + t.Consecuencia;
  return r;
}

std::string TextoPuntosCaso(int puntos) {
  // A plus sign is added only for 1 and above: 3 gives "+3", 0 gives "0", and -2 gives "-2", where
  // the minus comes from std::to_string.
  std::string texto(puntos >= 1 ? "+" : "");
  texto += std::to_string(puntos);
  return texto;
}

// Only the Sun through Pluto have a meaning text; any other code gives an empty string.
std::string TextoSignificadoAstro(int code) {
  switch (code) {
    case astro::ptSol: return T("sinfocaractersolp");
    case astro::ptLuna: return T("sinfocaracterlunap");
    case astro::ptMercurio: return T("sinfocaractermercuriop");
    case astro::ptVenus: return T("sinfocaractervenusp");
    case astro::ptMarte: return T("sinfocaractermartep");
    case astro::ptJupiter: return T("sinfocaracterjupiterp");
    case astro::ptSaturno: return T("sinfocaractersaturnop");
    case astro::ptUrano: return T("sinfocaracteruranop");
    case astro::ptNeptuno: return T("sinfocaracterneptunop");
    case astro::ptPluton: return T("sinfocaracterplutonp");
    default: return {};
  }
}

std::string TextoSignificadoCasa(int casa) {
  // The range is checked before the identifier is built, so no lookup is made for house 0 or 13.
  if (casa < 1 || casa > 12) return {};
  // The identifier is built from the number, e.g. house 7 becomes "sexplicacasa7p", which must
  // exist in kTextos or the text is empty.
  return T("sexplicacasa" + std::to_string(casa) + "p");
}

// The introductions of the three body groups, one table entry each.
std::string TextoGrupoPersonales() { return T("sinfoplanetaspersonalesp"); }
std::string TextoGrupoSociales() { return T("sinfoplanetassocialesp"); }
std::string TextoGrupoTranspersonales() { return T("sinfoplanetastranspersonalesp"); }

}  // namespace informes
