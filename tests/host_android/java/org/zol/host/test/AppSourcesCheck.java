package org.zol.host.test;

import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.ExpressionTree;
import com.sun.source.tree.IdentifierTree;
import com.sun.source.tree.MemberReferenceTree;
import com.sun.source.tree.MemberSelectTree;
import com.sun.source.tree.MethodInvocationTree;
import com.sun.source.util.JavacTask;
import com.sun.source.util.TreeScanner;
import java.io.File;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

/**
 * The app's activity sources need the Android SDK to compile, which this machine does not have. This
 * parses them with the JDK's compiler (syntax only) and checks every call they make into the classes
 * shared with the JVM tests (the bridge classes and the installer) against those compiled classes:
 * the method exists, is static and public, and takes that many arguments. Exits 0 when all hold.
 */
public final class AppSourcesCheck {
    private static final String PACKAGE = "org.zol.host.";
    private static final String[] SHARED = {"NativeApp", "OrvanBridge", "AssetInstaller"};

    private static final List<String> failures = new ArrayList<>();
    private static int calls = 0;

    private static Class<?> shared(ExpressionTree owner) {
        if (!(owner instanceof IdentifierTree)) return null;
        String name = ((IdentifierTree) owner).getName().toString();
        for (String s : SHARED) {
            if (s.equals(name)) {
                try {
                    return Class.forName(PACKAGE + name);
                } catch (ClassNotFoundException e) {
                    failures.add(name + " is not among the compiled shared classes");
                }
            }
        }
        return null;
    }

    /** arguments < 0: a method reference, any count. */
    private static void checkCall(String file, Class<?> owner, String method, int arguments) {
        calls++;
        for (Method m : owner.getMethods()) {
            if (m.getName().equals(method) && Modifier.isStatic(m.getModifiers())
                    && (arguments < 0 || m.getParameterCount() == arguments)) return;
        }
        String how = arguments < 0 ? " (a method reference)" : " with " + arguments + " arguments";
        failures.add(file + ": " + owner.getSimpleName() + "." + method + how + " is no public static method of the shared class");
    }

    public static void main(String[] args) throws Exception {
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
        List<File> files = new ArrayList<>();
        for (String a : args) files.add(new File(a));
        try (StandardJavaFileManager manager = compiler.getStandardFileManager(diagnostics, null, null)) {
            JavacTask task = (JavacTask) compiler.getTask(null, manager, diagnostics, List.of("-proc:none"), null,
                    manager.getJavaFileObjectsFromFiles(files));
            for (CompilationUnitTree unit : task.parse()) {
                String file = new File(unit.getSourceFile().getName()).getName();
                unit.accept(new TreeScanner<Void, Void>() {
                    @Override
                    public Void visitMethodInvocation(MethodInvocationTree call, Void unused) {
                        if (call.getMethodSelect() instanceof MemberSelectTree) {
                            MemberSelectTree select = (MemberSelectTree) call.getMethodSelect();
                            Class<?> owner = shared(select.getExpression());
                            if (owner != null)
                                checkCall(file, owner, select.getIdentifier().toString(), call.getArguments().size());
                        }
                        return super.visitMethodInvocation(call, unused);
                    }

                    @Override
                    public Void visitMemberReference(MemberReferenceTree ref, Void unused) {
                        Class<?> owner = shared(ref.getQualifierExpression());
                        if (owner != null) checkCall(file, owner, ref.getName().toString(), -1);
                        return super.visitMemberReference(ref, unused);
                    }
                }, null);
            }
        }
        for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics()) {
            if (d.getKind() == Diagnostic.Kind.ERROR) failures.add(d.toString());
        }
        if (calls == 0) failures.add("the sources make no call into the shared classes");
        for (String f : failures) System.out.println("FAILED: " + f);
        System.out.println(files.size() + " files, " + calls + " calls into shared classes, " + failures.size() + " failed");
        System.exit(failures.isEmpty() && !files.isEmpty() ? 0 : 1);
    }
}
