#!/usr/bin/env python3
"""Lists what keeps the translation catalogues from being complete.

It reads the ".po" files of resources/languages and every lookup in the program's sources:
  * Traduce("context", "Spanish text"): the resource strings;
  * QCoreApplication::translate("TFormX", "Spanish text"): a window's own texts;
  * tr("Spanish text") and QT_TR_NOOP("...") inside a class: the context is the class's
    Q_DECLARE_TR_FUNCTIONS(context), or its qualified name when it declares Q_OBJECT;
  * QT_TRANSLATE_NOOP("context", "text") and, in files that look texts up ("Traduc" or
    "translate" in them), table pairs {"context", "text"} whose context is a resource
    identifier ("s" + lower-case letters, digits and "_") or a class name ("T" + capital ...).
It reports
  * (context, text) pairs looked up that a catalogue lacks, and messages some catalogues hold
    and others lack;
  * messages untranslated or fuzzy in a catalogue other than Spanish, and Spanish messages
    whose msgstr is not empty;
  * a translation that drops or adds the keyboard accelerator "&" of its text;
  * a message written twice in one catalogue;
  * lookups it cannot read: a window text that is not a literal (allowed only when a table of
    literal pairs of that context sits in the same file), and tr() in a class that does not
    declare its context (tr() would look up under a Qt base class).
With --unused, it also lists catalogue messages nothing looks up (not counted as problems).
Exit status 0 when nothing is wrong, 1 when something is, 2 when a catalogue cannot be read.

Usage: tools/check_catalogues.py [--languages DIR] [--sources DIR|FILE ...] [--unused]
"""

import argparse
import collections
import pathlib
import re
import sys

RAIZ = pathlib.Path(__file__).resolve().parent.parent
FUENTES = ["toolkit", "data", "astro", "document", "reports", "app"]
EXTENSIONES = (".cpp", ".h", ".hpp", ".cc")

ESCAPES = {"n": b"\n", "t": b"\t", "r": b"\r", '"': b'"', "\\": b"\\", "'": b"'", "?": b"?",
           "a": b"\a", "b": b"\b", "f": b"\f", "v": b"\v"}


class ErrorLectura(Exception):
    pass


def decodifica(cuerpo, donde):
    """Bytes of a C or PO string body (the text between the quotes)."""
    salida = bytearray()
    i = 0
    datos = cuerpo.encode("utf-8", "surrogateescape")
    while i < len(datos):
        c = datos[i:i + 1]
        i += 1
        if c != b"\\":
            salida += c
            continue
        if i >= len(datos):
            raise ErrorLectura(f"{donde}: escape at the end of a string")
        e = chr(datos[i])
        i += 1
        if e in ESCAPES:
            salida += ESCAPES[e]
        elif e in "01234567":
            m = re.match(rb"[0-7]{0,2}", datos[i:])
            salida.append(int(e + m.group().decode(), 8) & 0xFF)
            i += len(m.group())
        elif e == "x":
            m = re.match(rb"[0-9A-Fa-f]+", datos[i:])
            if not m:
                raise ErrorLectura(f"{donde}: \\x without digits")
            salida.append(int(m.group()[:2], 16))
            i += min(len(m.group()), 2)
        elif e in "uU":
            n = 4 if e == "u" else 8
            salida += chr(int(datos[i:i + n], 16)).encode("utf-8")
            i += n
        else:
            raise ErrorLectura(f"{donde}: unknown escape \\{e}")
    return bytes(salida).decode("utf-8", "surrogateescape")


CADENA = re.compile(r'"((?:[^"\\]|\\.)*)"\s*$')


def lee_po(ruta):
    """Entries of a .po file as dicts: ctx, id, str, fuzzy, line. The header is left out."""
    entradas = []
    actual = None
    campo = None
    difusa = False

    def cierra():
        nonlocal actual
        if actual is not None:
            if "str" not in actual:
                raise ErrorLectura(f"{ruta}:{actual['line']}: entry without msgstr")
            if actual["id"] or actual["ctx"]:
                entradas.append(actual)
        actual = None

    with open(ruta, encoding="utf-8-sig", errors="surrogateescape") as f:
        for numero, linea in enumerate(f, 1):
            linea = linea.strip()
            donde = f"{ruta}:{numero}"
            if not linea:
                continue
            if linea.startswith("#"):
                if actual is not None and "str" in actual:
                    cierra()
                if actual is not None:
                    raise ErrorLectura(f"{donde}: comment inside an entry")
                if linea.startswith("#,") and "fuzzy" in [m.strip() for m in linea[2:].split(",")]:
                    difusa = True
                campo = None
                continue
            if linea.startswith('"'):
                m = CADENA.match(linea)
                if not m or campo is None:
                    raise ErrorLectura(f"{donde}: unexpected string")
                actual[campo] += decodifica(m.group(1), donde)
                continue
            clave, _, resto = linea.partition(" ")
            m = CADENA.match(resto.strip())
            if not m:
                raise ErrorLectura(f"{donde}: unreadable line")
            texto = decodifica(m.group(1), donde)
            if clave in ("msgctxt", "msgid"):
                if actual is not None and "str" in actual:
                    cierra()
                if actual is None:
                    actual = {"ctx": "", "id": "", "fuzzy": difusa, "line": numero}
                    difusa = False
                elif clave == "msgctxt" or "id_set" in actual:
                    raise ErrorLectura(f"{donde}: {clave} inside an entry")
                if clave == "msgid":
                    actual["id_set"] = True
                campo = "ctx" if clave == "msgctxt" else "id"
                actual[campo] = texto
            elif clave == "msgid_plural":
                if actual is None or "id_set" not in actual or "str" in actual:
                    raise ErrorLectura(f"{donde}: misplaced msgid_plural")
                actual["plural"] = texto
                campo = "plural"
            elif clave == "msgstr" or re.fullmatch(r"msgstr\[\d+\]", clave):
                if actual is None or "id_set" not in actual:
                    raise ErrorLectura(f"{donde}: msgstr without msgid")
                if clave in ("msgstr", "msgstr[0]"):
                    if "str" in actual:
                        raise ErrorLectura(f"{donde}: repeated msgstr")
                    actual["str"] = texto
                    campo = "str"
                else:
                    actual.setdefault("otras", "")
                    campo = "otras"
            else:
                raise ErrorLectura(f"{donde}: unknown keyword {clave}")
    cierra()
    return entradas


PALABRA = re.compile(r"\w")
PREFIJOS_CRUDOS = {"R", "u8R", "uR", "UR", "LR"}
CRUDA = re.compile(r'"([^()\\\s]{0,16})\(')  # R"delimiter( ... )delimiter"


def separa(fuente):
    """(code, skeleton): the source with its comments blanked, and the same with the contents
    of its string and character literals blanked too. Both keep every offset and newline."""
    codigo = list(fuente)
    esqueleto = list(fuente)

    def blanquea(lista, desde, hasta):
        for k in range(desde, hasta):
            if lista[k] != "\n":
                lista[k] = " "

    i, n = 0, len(fuente)
    while i < n:
        c = fuente[i]
        if fuente.startswith("//", i):
            j = fuente.find("\n", i)
            j = n if j < 0 else j
            blanquea(codigo, i, j)
            blanquea(esqueleto, i, j)
            i = j
        elif fuente.startswith("/*", i):
            j = fuente.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blanquea(codigo, i, j)
            blanquea(esqueleto, i, j)
            i = j
        elif c in "\"'":
            k = i
            while k > 0 and PALABRA.match(fuente[k - 1]):
                k -= 1
            prefijo = fuente[k:i]
            if c == "'" and prefijo[:1].isdigit():
                i += 1  # digit separator: 1'000
                continue
            if c == '"' and prefijo in PREFIJOS_CRUDOS:
                m = CRUDA.match(fuente, i)
                if m:
                    fin = fuente.find(")" + m.group(1) + '"', m.end())
                    fin = n if fin < 0 else fin
                    blanquea(esqueleto, m.end(), fin)
                    i = min(n, fin + len(m.group(1)) + 2)
                    continue
            j = i + 1
            while j < n and fuente[j] != c and fuente[j] != "\n":
                j += 2 if fuente[j] == "\\" else 1
            blanquea(esqueleto, i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(codigo), "".join(esqueleto)


Ambito = collections.namedtuple("Ambito", "inicio fin tipo nombre padre")

CABEZA_NAMESPACE = re.compile(r"\bnamespace\b\s*([\w:]*)\s*$")
CABEZA_CLASE = re.compile(r"\b(class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?$")
CABEZA_METODO = re.compile(r"(\w+)\s*::\s*~?\s*\w+\s*\(")


def ambitos(esqueleto):
    """Every brace-delimited scope: namespaces, classes, functions (with the class of a method
    defined outside its class) and plain blocks."""
    lista = []
    pila = []
    inicio_cabeza = 0
    for i, c in enumerate(esqueleto):
        if c in ";}":
            if c == "}" and pila:
                k = pila.pop()
                lista[k] = lista[k]._replace(fin=i)
            inicio_cabeza = i + 1
        elif c == "{":
            cabeza = esqueleto[inicio_cabeza:i].strip()
            padre = pila[-1] if pila else None
            en_codigo = padre is not None and lista[padre].tipo in ("funcion", "bloque")
            tipo, nombre = "bloque", ""
            if not en_codigo:
                m_ns = CABEZA_NAMESPACE.search(cabeza)
                m_cl = CABEZA_CLASE.search(cabeza)
                if m_ns:
                    tipo, nombre = "namespace", m_ns.group(1)
                elif m_cl and not re.search(r"\benum\s+$", cabeza[:m_cl.start()]):
                    tipo, nombre = "clase", m_cl.group(2)
                elif "(" in cabeza:
                    m = CABEZA_METODO.search(cabeza[:cabeza.index("(") + 1] if "::" in cabeza else "")
                    tipo, nombre = "funcion", m.group(1) if m else ""
            lista.append(Ambito(i, len(esqueleto), tipo, nombre, padre))
            pila.append(len(lista) - 1)
            inicio_cabeza = i + 1
    return lista


def ambito_en(lista, posicion):
    dentro = None
    for k, a in enumerate(lista):
        if a.inicio < posicion < a.fin:
            dentro = k
        elif a.inicio > posicion:
            break
    return dentro


def nombre_calificado(lista, k):
    partes = []
    while k is not None:
        if lista[k].tipo in ("namespace", "clase") and lista[k].nombre:
            partes.append(lista[k].nombre)
        k = lista[k].padre
    return "::".join(reversed(partes))


def clase_en(lista, posicion):
    """The class whose code holds posicion: the innermost class, or the class of the method."""
    k = ambito_en(lista, posicion)
    while k is not None:
        a = lista[k]
        if a.tipo == "clase" or (a.tipo == "funcion" and a.nombre):
            return a.nombre
        k = a.padre
    return None


LITERAL = r'(?:u8|[LuU])?"(?:[^"\\\n]|\\.)*"'
LITERALES = r"((?:\s*" + LITERAL + r")+)"
TRADUCE = re.compile(r"(?<![\w.>:])(?:tk::)?Traduce\s*\(" + LITERALES + r"\s*," + LITERALES + r"\s*\)")
TRANSLATE = re.compile(r"(?<![\w.>])(?:::)?Q(?:Core|Gui)?Application\s*::\s*translate\s*\(")
NOOP = re.compile(r"\bQT_TRANSLATE_NOOP3?\s*\(" + LITERALES + r"\s*," + LITERALES + r"\s*[,)]")
TR = re.compile(r"(?:\b(\w+)\s*::\s*|(?<![\w.>:]))(tr|QT_TR_NOOP)\s*\(")
ID_RECURSO = re.compile(r"s[a-z0-9_]*")
PAR_TABLA = re.compile(r'\{\s*("(?:s[a-z0-9_]*|T[A-Z]\w*)")\s*,' + LITERALES + r"\s*\}")
DOS_LITERALES = re.compile(LITERALES + r"\s*," + LITERALES + r"\s*[,)]")
UN_LITERAL = re.compile(LITERALES + r"\s*[,)]")
PRIMER_LITERAL = re.compile(LITERALES + r"\s*,")
DECLARA_TR = re.compile(r"\bQ_DECLARE_TR_FUNCTIONS\s*\(\s*([\w:]+)\s*\)")
Q_OBJECT = re.compile(r"\bQ_OBJECT\b")
TROZO = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def une_literales(texto, donde):
    return "".join(decodifica(t, donde) for t in TROZO.findall(texto))


class Fuente:
    def __init__(self, ruta):
        self.ruta = ruta
        texto = ruta.read_text(encoding="utf-8", errors="surrogateescape")
        self.nombre = ruta.relative_to(RAIZ) if ruta.is_relative_to(RAIZ) else ruta
        self.codigo, self.esqueleto = separa(texto)
        self.ambitos = ambitos(self.esqueleto)

    def llamadas(self, patron):
        """Matches of patron in the code, leaving out those inside a string literal."""
        return (m for m in patron.finditer(self.codigo) if self.esqueleto[m.start()] == self.codigo[m.start()])

    def donde(self, posicion):
        return f"{self.nombre}:{self.codigo.count(chr(10), 0, posicion) + 1}"


def ficheros_fuente(rutas):
    for r in rutas:
        r = pathlib.Path(r)
        if r.is_file():
            yield r.resolve()
        elif r.is_dir():
            for f in sorted(r.rglob("*")):
                if f.suffix in EXTENSIONES and f.is_file():
                    yield f.resolve()


def contextos_tr(fuentes):
    """Class name -> the context its tr() uses: that of Q_DECLARE_TR_FUNCTIONS, or the qualified
    name of a Q_OBJECT class; None for a class that declares neither."""
    contextos = {}
    for f in fuentes:
        for k, a in enumerate(f.ambitos):
            if a.tipo != "clase":
                continue
            cuerpo = f.codigo[a.inicio:a.fin]
            m = DECLARA_TR.search(cuerpo)
            if m:
                contextos[a.nombre] = m.group(1)
            elif Q_OBJECT.search(cuerpo):
                contextos[a.nombre] = nombre_calificado(f.ambitos, k)
            else:
                contextos.setdefault(a.nombre, None)
    return contextos


def busquedas(rutas):
    """(lookups, faults): lookups maps (ctx, id) to (first "file:line", kind); faults lists the
    lookups that cannot be read."""
    fuentes = [Fuente(r) for r in ficheros_fuente(rutas)]
    clases = contextos_tr(fuentes)
    halladas = {}
    fallos = []

    def anota(clave, donde, tipo):
        halladas.setdefault(clave, (donde, tipo))

    for f in fuentes:
        codigo = f.codigo
        tablas = set()  # contexts with a table of literal pairs in this file

        for m in f.llamadas(TRADUCE):
            d = f.donde(m.start())
            anota((une_literales(m.group(1), d), une_literales(m.group(2), d)), d, "Traduce")
        for m in f.llamadas(NOOP):
            d = f.donde(m.start())
            clave = (une_literales(m.group(1), d), une_literales(m.group(2), d))
            tablas.add(clave[0])
            anota(clave, d, "table")
        if "Traduc" in codigo or "translate" in codigo:
            for m in f.llamadas(PAR_TABLA):
                d = f.donde(m.start())
                clave = (une_literales(m.group(1), d), une_literales(m.group(2), d))
                tablas.add(clave[0])
                anota(clave, d, "table")

        for m in f.llamadas(TRANSLATE):
            d = f.donde(m.start())
            a = DOS_LITERALES.match(codigo, m.end())
            if a:
                anota((une_literales(a.group(1), d), une_literales(a.group(2), d)), d, "translate")
                continue
            # A text taken from a table of literal pairs of that context in this file; for a
            # context that is not a literal either, from a table of window texts.
            p = PRIMER_LITERAL.match(codigo, m.end())
            if p and une_literales(p.group(1), d) in tablas:
                continue
            if not p and any(not ID_RECURSO.fullmatch(c) for c in tablas):
                continue
            fallos.append(f"{d}: QCoreApplication::translate without two literals cannot be checked")

        for m in f.llamadas(TR):
            d = f.donde(m.start())
            clase = m.group(1) or clase_en(f.ambitos, m.start())
            contexto = clases.get(clase) if clase else None
            if contexto is None:
                donde_clase = f"in {clase}" if clase else "outside a class"
                fallos.append(f"{d}: {m.group(2)}() {donde_clase} without Q_DECLARE_TR_FUNCTIONS looks up "
                              "under a Qt base class")
                continue
            a = UN_LITERAL.match(codigo, m.end())
            if a:
                anota((contexto, une_literales(a.group(1), d)), d, "tr")
            elif contexto not in tablas:
                fallos.append(f"{d}: {m.group(2)}() without a literal cannot be checked")
    return halladas, fallos


def muestra(clave):
    ctx, ident = clave
    texto = "".join(c if c.isprintable() else repr(c)[1:-1] for c in ident)
    return f'[{ctx}] "{texto}"' if ctx else f'"{texto}"'


def aceleradores(texto):
    return texto.replace("&&", "").count("&")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--languages", default=str(RAIZ / "resources" / "languages"))
    p.add_argument("--sources", nargs="*", default=[str(RAIZ / d) for d in FUENTES],
                   help="folders or files to scan")
    p.add_argument("--unused", action="store_true", help="also list catalogue messages nothing looks up")
    args = p.parse_args()

    ficheros = sorted(pathlib.Path(args.languages).glob("*.[pP][oO]"))
    if not ficheros:
        print(f"no .po files in {args.languages}", file=sys.stderr)
        return 2
    catalogos = {}
    try:
        for f in ficheros:
            catalogos[f.name] = lee_po(f)
        usadas, fallos = busquedas(args.sources)
    except (ErrorLectura, OSError, ValueError) as e:
        print(e, file=sys.stderr)
        return 2

    claves = {n: {(e["ctx"], e["id"]) for e in ents} for n, ents in catalogos.items()}
    todas = set().union(*claves.values())
    problemas = len(fallos)
    for linea in fallos:
        print(linea)

    for nombre, ents in catalogos.items():
        espanol = nombre.lower().endswith(".es.po")
        for clave in sorted((todas | set(usadas)) - claves[nombre]):
            origen = usadas[clave][0] if clave in usadas else "held by another catalogue"
            print(f"{nombre}: missing {muestra(clave)} ({origen})")
            problemas += 1
        vistas = collections.Counter()
        for e in ents:
            clave = (e["ctx"], e["id"])
            vistas[clave] += 1
            falta = None
            if vistas[clave] == 2:
                falta = "written twice"
            elif espanol:
                if e["str"]:
                    falta = "translated (the Spanish msgstr stays empty)"
            elif e["fuzzy"]:
                falta = "fuzzy"
            elif not e["str"]:
                falta = "untranslated"
            elif aceleradores(e["str"]) != aceleradores(e["id"]):
                falta = f'accelerator "&" differs in "{e["str"]}"'
            if falta:
                print(f"{nombre}:{e['line']}: {falta} {muestra(clave)}")
                problemas += 1

    if args.unused:
        # An entry without context also answers lookups of its text in any context.
        textos = {ident for _, ident in usadas}
        for clave in sorted(todas - set(usadas)):
            if not (clave[0] == "" and clave[1] in textos):
                print(f"unused: {muestra(clave)}")

    tipos = collections.Counter(tipo for _, tipo in usadas.values())
    detalle = ", ".join(f"{tipos[t]} {t}" for t in ("Traduce", "translate", "tr", "table") if tipos[t])
    print(f"{len(catalogos)} catalogues, {len(todas)} messages, {len(usadas)} texts looked up"
          + (f" ({detalle})" if detalle else "") + ": "
          + ("complete" if problemas == 0 else f"{problemas} problems"))
    return 1 if problemas else 0


if __name__ == "__main__":
    sys.exit(main())
