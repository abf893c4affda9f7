// The formula language of skin and model files. Every binary operator is left-associative, "^" included, and the
// unary operators bind tighter than all of them. Strings, dates and "%" parse, but no builder gives them a meaning.
grammar Formula;

options {
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

tokens {
    PARAM;
    NEGATE;
    LPAREN = '(';
    RPAREN = ')';
}

formulaExpression        : logicalExpression EOF! ;
logicalExpression        : andExpression (OR^ andExpression)* ;
andExpression            : equalityExpression (AND^ equalityExpression)* ;
equalityExpression       : relationalExpression ((EQUALS | NOTEQUALS)^ relationalExpression)* ;
relationalExpression     : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)* ;
additiveExpression       : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)* ;
multiplicativeExpression : powerExpression ((MULT | DIV | MOD)^ powerExpression)* ;
powerExpression          : unaryExpression (POW^ unaryExpression)* ;

unaryExpression
    : primaryExpression
    | NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    ;

primaryExpression
    : '('! logicalExpression ')'!
    | valueExpression
    ;

valueExpression    : INTEGER | FLOAT | DATETIME | BOOLEAN | STRING | functionCall | parameterReference ;
parameterReference : IDENT -> ^(PARAM IDENT) ;
functionCall       : IDENT^ '('! (logicalExpression (','! logicalExpression)*)? ')'! ;

STRING    : '\'' (EscapeSequence | ~('\u0000'..'\u001f' | '\\' | '\''))* '\'' ;
OR        : '||' | 'or' ;
AND       : '&&' | 'and' ;
EQUALS    : '==' | '=' ;
NOTEQUALS : '!=' | '<>' ;
LTH       : '<' ;
LTEQ      : '<=' ;
GT        : '>' ;
GTEQ      : '>=' ;
PLUS      : '+' ;
MINUS     : '-' ;
MULT      : '*' ;
DIV       : '/' ;
MOD       : '%' ;
POW       : '^' ;
NOT       : '!' | 'not' ;
INTEGER   : ('0'..'9')+ ;
FLOAT     : ('0'..'9')* '.' ('0'..'9')+ ;
DATETIME  : '#' (~'#')* '#' ;
BOOLEAN   : 'true' | 'false' ;
IDENT     : ('$' | 'A'..'Z' | '_' | 'a'..'z') ('$' | '.' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z')* ;

fragment EscapeSequence : '\\' ('n' | 'r' | 't' | '\'' | '\\' | UnicodeEscape) ;
fragment UnicodeEscape  : 'u' HexDigit HexDigit HexDigit HexDigit ;
fragment HexDigit       : '0'..'9' | 'A'..'F' | 'a'..'f' ;

WS : ('\t' | '\n' | '\f' | '\r' | ' ') { $channel = HIDDEN; } ;
